#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

#include "engine/rally_state.h"
#include "files/track_feed_block.h"
#include "files/track_feed_writer.h"
#include "platform/shared_memory.h"
#include "session/track_feed_rule.h"

namespace ordax {

// One pass of the track feed over a block: the fields under FixLock, the slot
// rule without the lock, then the record into the block. The feed thread runs
// it once a second; the benchmark runs it on a simulated clock.
class TrackFeedPass {
 public:
  // `block`: a mapping of kFeedBlockSize bytes whose header is set up here.
  explicit TrackFeedPass(unsigned char* block);

  // True when the thread should pause before the next pass.
  bool Run(RallyState& state);

  const FeedBlockWriter& Writer() const { return writer_; }

 private:
  FeedBlockWriter writer_;
  TrackFeedRule rule_;
};

// What the window says when another user's block holds the feed's name.
constexpr std::string_view kFeedForeignText =
    "別のユーザーの共有メモリがあるため、トラックの送信を止めました: ";

// TTrackLog: publishes the car's track to the companion program through the
// shared-memory block "/QZRLYCARSHRMEM", a record every three seconds of GPS
// time (TrackFeedRule), polling the rally state once a second.
class TrackFeed {
 public:
  struct Options {
    std::string Name = kFeedBlockName;
    std::chrono::milliseconds Pause{1000};
  };

  TrackFeed() : TrackFeed(Options{}) {}
  explicit TrackFeed(Options options) : options_(std::move(options)) {}
  ~TrackFeed() { Stop(); }
  TrackFeed(const TrackFeed&) = delete;
  TrackFeed& operator=(const TrackFeed&) = delete;

  // Creates the block and starts the thread over `state`, which must outlive
  // Stop. `holdsInstanceLock`: the caller holds the single-instance lock, so
  // no other copy of the program runs and a block of the name is a leftover
  // of one that died, to be created anew whoever still has it mapped. Without
  // the lock a block of the name is replaced only when no process holds it.
  // A block that cannot be created or mapped leaves the feed off for the run:
  // the thread runs and writes nothing, and one line on stderr says why. A
  // block of the name that belongs to another user is never replaced; Notice
  // then names its owner.
  void Start(RallyState& state, bool holdsInstanceLock);
  // Asks the thread to stop, cutting its pause short, and waits for it; then
  // unmaps the block and removes its name. Readers keep what they mapped.
  void Stop();

  bool On() const { return pass_ != nullptr; }
  // For the window: why the feed is off when a block of another user's holds
  // its name (kFeedForeignText and the owner); empty otherwise.
  const std::string& Notice() const { return notice_; }
  bool Running() const { return thread_.joinable(); }

 private:
  void Run(std::stop_token stop, RallyState& state);

  Options options_;
  std::string notice_;
  SharedMemory block_;
  std::unique_ptr<TrackFeedPass> pass_;
  std::mutex pauseMutex_;
  std::condition_variable_any pauseEnd_;
  std::jthread thread_;
};

}  // namespace ordax
