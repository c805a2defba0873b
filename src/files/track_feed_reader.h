#pragma once

#include <cstdint>
#include <vector>

#include "files/track_feed_block.h"

namespace ordax {

// Records read from the block, oldest first; the first sits in slot First.
struct FeedRecords {
  FeedHeader Header;  // as read before the records, WriteIndex with acquire order
  int32_t First = 0;
  std::vector<FeedRecord> Records;
};

// Reads a block that FeedBlockWriter fills while it is being read. Only whole
// records come out: a record is taken only when no write can have touched it
// while it was copied. The slot at WriteIndex is the one the writer fills
// next, so once the ring has wrapped the oldest record there is never read:
// at most 28799 records come out. That holds as long as the writer does not
// go once round the ring during one read, 24 hours at the car's rate.
class FeedBlockReader {
 public:
  // `block`: the mapping of kFeedBlockSize bytes, aligned to 8 (a page is).
  explicit FeedBlockReader(const unsigned char* block) : block_(block) {}

  // The header. A block whose Capacity is not 28800 (not yet set up, or not a
  // track) or whose WriteIndex is outside the ring gives false.
  bool ReadHeader(FeedHeader& header) const;

  // The records written so far, up to the 28799 newest. False as ReadHeader.
  bool ReadAll(FeedRecords& out) const;
  // The records written since slot `from` (a WriteIndex read earlier), oldest
  // first: none when WriteIndex is still `from`.
  bool ReadSince(int32_t from, FeedRecords& out) const;

 private:
  // Copies the `count` records before slot `end` of `header`, then drops those
  // the writer may have reached meanwhile.
  void ReadBefore(const FeedHeader& header, int32_t count, FeedRecords& out) const;
  bool SlotWritten(int32_t slot) const;

  const unsigned char* block_;
};

}  // namespace ordax
