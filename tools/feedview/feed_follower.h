#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "files/track_feed_block.h"
#include "files/track_feed_reader.h"
#include "platform/shared_memory.h"

namespace ordax {

// Follows the car's track block as the companion does: opens it by name
// read-only, takes what is new at each poll, and opens the name again when
// the car has created the block anew (a new run, or a leftover replaced).
// A block whose name is gone stays readable with what it last held.
class FeedFollower {
 public:
  enum class Status {
    Missing,     // no block of the name (yet)
    Unreadable,  // a block that is no track, or one not set up yet: Error() says
    Following,   // the block of the name
    Ended,       // the block was removed (the car ended); its records are kept
  };

  explicit FeedFollower(std::string name) : name_(std::move(name)) {}

  // One look at the block. True when anything shown changed: the status, the
  // block, or new records.
  bool Poll();

  Status State() const { return status_; }
  const std::string& Error() const { return error_; }
  const std::string& Name() const { return name_; }
  const FeedHeader& Header() const { return header_; }
  // The records of the block so far, oldest first: the ring's 28799 newest.
  const std::deque<FeedRecord>& Track() const { return track_; }
  // The slot of Track().front().
  int32_t FirstSlot() const { return firstSlot_; }
  // Blocks opened so far; it changes when a new block replaces the track.
  int Blocks() const { return blocks_; }

 private:
  void OpenNew();
  // Takes the records written since the last read; false when the header
  // does not read as a track's. `changed` tells whether anything shown did.
  bool ReadNew(bool& changed);

  std::string name_;
  SharedMemory block_;
  bool haveRead_ = false;  // the block's records have been taken once
  Status status_ = Status::Missing;
  std::string error_;
  FeedHeader header_;
  std::deque<FeedRecord> track_;
  int32_t firstSlot_ = 0;
  int blocks_ = 0;
};

}  // namespace ordax
