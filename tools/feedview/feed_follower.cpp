/*
 * Keeps a local copy of the car's record ring in step with the shared memory. Poll drives it: it
 * opens the name when no block is held or the held one has lost its name, then ReadNew appends the
 * fresh records and trims the oldest. The header of the last read marks where the next one starts,
 * so it has to change together with the track.
 */
#include "feedview/feed_follower.h"

#include <utility>

namespace ordax {

void FeedFollower::OpenNew() {
  SharedMemory fresh;
  std::string error;
  switch (fresh.OpenReadOnly(name_, kFeedBlockSize, error)) {
    case SharedMemory::OpenResult::Missing:
      // With an old block open the status is left alone here; Poll reads that block again and
      // reports Ended.
      if (!block_.IsOpen()) status_ = Status::Missing;
      return;
    case SharedMemory::OpenResult::Failed:
      // An old block stays in view rather than an error.
      if (!block_.IsOpen()) {
        status_ = Status::Unreadable;
        error_ = error;
      }
      return;
    case SharedMemory::OpenResult::Ok:
      break;
  }
  block_ = std::move(fresh);
  track_.clear();
  header_ = {};
  firstSlot_ = 0;
  haveRead_ = false;
  ++blocks_;
}

bool FeedFollower::ReadNew(bool& changed) {
  const FeedBlockReader reader(block_.Data());
  FeedRecords read;
  const bool ok = haveRead_ ? reader.ReadSince(header_.WriteIndex, read) : reader.ReadAll(read);
  if (!ok) {
    error_ = name_ + ": not set up as a track (Capacity " + std::to_string(read.Header.Capacity) +
             ", WriteIndex " + std::to_string(read.Header.WriteIndex) + ")";
    return false;
  }
  changed = !haveRead_ || !read.Records.empty() || read.Header.LastHour != header_.LastHour ||
            read.Header.LastMinute != header_.LastMinute;
  if (track_.empty()) firstSlot_ = read.First;
  for (const FeedRecord& r : read.Records) track_.push_back(r);
  while (track_.size() > static_cast<std::size_t>(kFeedCapacity - 1)) {
    track_.pop_front();
    // The front slot wraps with the ring: dropping slot 28799 makes slot 0 the first.
    firstSlot_ = (firstSlot_ + 1) % kFeedCapacity;
  }
  // Stored last, since the comparison and the ReadSince position above need the previous header.
  header_ = read.Header;
  haveRead_ = true;
  return true;
}

bool FeedFollower::Poll() {
  const Status before = status_;
  const int blocksBefore = blocks_;
  if (!block_.IsOpen() || !block_.StillNamed()) OpenNew();
  bool changed = false;
  if (block_.IsOpen()) {
    if (ReadNew(changed)) {
      status_ = block_.StillNamed() ? Status::Following : Status::Ended;
      error_.clear();
    } else {
      status_ = Status::Unreadable;
    }
  }
  return changed || status_ != before || blocks_ != blocksBefore;
}

}  // namespace ordax
