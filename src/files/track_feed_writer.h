#pragma once

#include <cstdint>

#include "files/track_feed_block.h"

namespace ordax {

// Writes the track into a mapped block of kFeedBlockSize bytes while readers
// in other processes poll it. The only signal between them is WriteIndex: a
// record is complete before the header names it, and WriteIndex is stored last
// with release order, so a reader that loads it with acquire order finds the
// records behind it whole. One writer per block.
class FeedBlockWriter {
 public:
  // `block`: the mapping, aligned to at least 8 bytes (a page is).
  explicit FeedBlockWriter(unsigned char* block) : block_(block) {}

  // The header of a fresh block: LastHour, LastMinute and WriteIndex 0,
  // Capacity 28800. The records are left as they are, zero in a new block.
  void Initialise();

  // Writes slot WriteIndex (latitude, longitude, speed, phase, then the time of
  // day), then LastHour and LastMinute, and last WriteIndex + 1, wrapping to 0
  // after the last slot so that the oldest record is overwritten next.
  void Append(const FeedRecord& r, int32_t hour, int32_t minute);

  int32_t WriteIndex() const { return writeIndex_; }

 private:
  unsigned char* block_;
  int32_t writeIndex_ = 0;
};

}  // namespace ordax
