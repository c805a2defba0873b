/*
 * Runs a background thread that polls the rally state, lets a rule decide whether a record is due
 * and appends it to a shared-memory block. Start sets up the block and the pass before the thread,
 * and Stop joins the thread before releasing either, so the thread never sees them change. Without
 * a block the thread only pauses.
 */
#include "app/track_feed.h"

#include <pthread.h>

#include "platform/diagnostics.h"

namespace ordax {

TrackFeedPass::TrackFeedPass(unsigned char* block) : writer_(block) {
  writer_.Initialise();
}

bool TrackFeedPass::Run(RallyState& state) {
  FeedFields f;
  {
    const FixGuard g(state);
    f = ReadFeedFields(g);
  }
  FeedRecord record;
  switch (rule_.Pass(f, record)) {
    case FeedPass::Pause:
      return true;
    case FeedPass::Again:
      // Makes the thread's loop run the next pass at once, without the pause.
      return false;
    case FeedPass::Write:
      writer_.Append(record, f.GpsHour, f.GpsMin);
      return true;
  }
  return true;
}

void TrackFeed::Start(RallyState& state, bool holdsInstanceLock) {
  if (Running()) return;
  std::string error;
  const auto existing =
      holdsInstanceLock ? SharedMemory::Existing::Replace : SharedMemory::Existing::ReplaceUnheld;
  notice_.clear();
  if (block_.Create(options_.Name, kFeedBlockSize, existing, error)) {
    pass_ = std::make_unique<TrackFeedPass>(block_.Data());
  } else {
    ReportFailure("the track feed is off: " + error);
    // The companion would read a stranger's track as the car's.
    if (block_.Foreign()) notice_ = std::string(kFeedForeignText) + error;
  }
  thread_ = std::jthread([this, &state](std::stop_token stop) { Run(stop, state); });
}

void TrackFeed::Stop() {
  if (thread_.joinable()) {
    thread_.request_stop();  // wakes the pause through its stop token
    thread_.join();
  }
  pass_.reset();
  block_.Close();
}

void TrackFeed::Run(std::stop_token stop, RallyState& state) {
  // The name top and ps show for the thread.
  ::pthread_setname_np(::pthread_self(), "track feed");
  while (!stop.stop_requested()) {
    if (pass_ != nullptr && !pass_->Run(state)) continue;
    std::unique_lock lock(pauseMutex_);
    // The predicate is always false, so only the timeout or a stop request ends the wait; a
    // spurious wake-up does not shorten the pause.
    pauseEnd_.wait_for(lock, stop, options_.Pause, [] { return false; });
  }
}

}  // namespace ordax
