#include "files/track_feed_writer.h"

#include <atomic>

#include "files/shared_words.h"

namespace ordax {

void FeedBlockWriter::Initialise() {
  constexpr auto relaxed = std::memory_order_relaxed;
  StoreInt32Le(block_ + kFeedLastHourOffset, 0, relaxed);
  StoreInt32Le(block_ + kFeedLastMinuteOffset, 0, relaxed);
  StoreInt32Le(block_ + kFeedWriteIndexOffset, 0, relaxed);
  StoreInt32Le(block_ + kFeedReservedOffset, 0, relaxed);
  StoreInt32Le(block_ + kFeedCapacityOffset, kFeedCapacity, std::memory_order_release);
  writeIndex_ = 0;
}

void FeedBlockWriter::Append(const FeedRecord& r, int32_t hour, int32_t minute) {
  unsigned char bytes[kFeedRecordSize];
  EncodeFeedRecord(r, bytes);
  unsigned char* slot = block_ + FeedSlotOffset(writeIndex_);
  // A reader that copied this slot while it changes must be able to tell: it
  // checks WriteIndex again after copying, and this fence keeps the slot's
  // stores behind the store of WriteIndex that made this slot the next one.
  std::atomic_thread_fence(std::memory_order_release);
  constexpr auto relaxed = std::memory_order_relaxed;
  for (std::size_t at = kFeedLatOffset; at < kFeedTimeOffset; at += 8) {
    StoreWord(slot + at, bytes + at, relaxed);
  }
  StoreWord(slot + kFeedPhaseOffset, bytes + kFeedPhaseOffset, relaxed);
  StoreWord(slot + kFeedTimeOffset, bytes + kFeedTimeOffset, relaxed);
  StoreInt32Le(block_ + kFeedLastHourOffset, hour, relaxed);
  StoreInt32Le(block_ + kFeedLastMinuteOffset, minute, relaxed);
  writeIndex_ = (writeIndex_ + 1) % kFeedCapacity;
  StoreInt32Le(block_ + kFeedWriteIndexOffset, writeIndex_, std::memory_order_release);
}

}  // namespace ordax
