#include "files/track_feed_reader.h"

#include <atomic>

#include "files/shared_words.h"

namespace ordax {

namespace {

int32_t Ring(int64_t slot) {
  return static_cast<int32_t>(((slot % kFeedCapacity) + kFeedCapacity) % kFeedCapacity);
}

}  // namespace

bool FeedBlockReader::ReadHeader(FeedHeader& header) const {
  // Capacity is set last when the block is set up, and WriteIndex last of a
  // record: each with acquire order before what it guards.
  header.Capacity = LoadInt32Le(block_ + kFeedCapacityOffset, std::memory_order_acquire);
  header.WriteIndex = LoadInt32Le(block_ + kFeedWriteIndexOffset, std::memory_order_acquire);
  header.LastHour = LoadInt32Le(block_ + kFeedLastHourOffset, std::memory_order_relaxed);
  header.LastMinute = LoadInt32Le(block_ + kFeedLastMinuteOffset, std::memory_order_relaxed);
  return header.Capacity == kFeedCapacity && header.WriteIndex >= 0 &&
         header.WriteIndex < kFeedCapacity;
}

bool FeedBlockReader::SlotWritten(int32_t slot) const {
  const unsigned char* at = block_ + FeedSlotOffset(slot);
  for (std::size_t k = 0; k < kFeedRecordSize; k += 8) {
    unsigned char word[8];
    LoadWord(at + k, word, std::memory_order_relaxed);
    for (unsigned char b : word) {
      if (b != 0) return true;
    }
  }
  return false;
}

bool FeedBlockReader::ReadAll(FeedRecords& out) const {
  out.Records.clear();
  if (!ReadHeader(out.Header)) return false;
  // The writer fills the slots in order, so the last one holds a record only
  // once the ring has wrapped (a record of all zero bytes, at 0 N 0 E at
  // midnight standing still, reads as not written). Should the writer reach
  // the last slot on its first round while this reads, the slots it went
  // through are dropped below, and what is kept are slots 0 to w - 1 again.
  const int32_t w = out.Header.WriteIndex;
  const int32_t count = SlotWritten(kFeedCapacity - 1) ? kFeedCapacity - 1 : w;
  ReadBefore(out.Header, count, out);
  return true;
}

bool FeedBlockReader::ReadSince(int32_t from, FeedRecords& out) const {
  out.Records.clear();
  if (!ReadHeader(out.Header)) return false;
  const int32_t count = Ring(int64_t{out.Header.WriteIndex} - from);
  ReadBefore(out.Header, count, out);
  return true;
}

void FeedBlockReader::ReadBefore(const FeedHeader& header, int32_t count, FeedRecords& out) const {
  const int32_t w = header.WriteIndex;
  if (count > kFeedCapacity - 1) count = kFeedCapacity - 1;
  out.First = Ring(int64_t{w} - count);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(count) * kFeedRecordSize);
  for (int32_t k = 0; k < count; ++k) {
    const unsigned char* slot = block_ + FeedSlotOffset(Ring(int64_t{out.First} + k));
    unsigned char* to = bytes.data() + static_cast<std::size_t>(k) * kFeedRecordSize;
    for (std::size_t at = 0; at < kFeedRecordSize; at += 8) {
      LoadWord(slot + at, to + at, std::memory_order_relaxed);
    }
  }
  // Every slot from w up to the writer's WriteIndex now may have changed
  // during the copy: the writer was on w, and on each slot it reached since.
  // The fence pairs with the one the writer puts before a slot's stores, so a
  // copied word from a newer write shows in the WriteIndex loaded after it.
  std::atomic_thread_fence(std::memory_order_acquire);
  const int32_t now = LoadInt32Le(block_ + kFeedWriteIndexOffset, std::memory_order_relaxed);
  const int32_t touched = Ring(int64_t{now} - w) + 1;  // slots w .. now
  // The copy runs from w - count to w - 1; the writer's slots w .. now reach
  // into it from its old end, so those are dropped from the oldest side.
  const int32_t dropped = touched - (kFeedCapacity - count);
  const int32_t kept = dropped > 0 ? count - dropped : count;
  out.Records.clear();
  out.Records.reserve(static_cast<std::size_t>(kept > 0 ? kept : 0));
  const int32_t skip = count - (kept > 0 ? kept : 0);
  for (int32_t k = skip; k < count; ++k) {
    out.Records.push_back(
        DecodeFeedRecord(bytes.data() + static_cast<std::size_t>(k) * kFeedRecordSize));
  }
  out.First = Ring(int64_t{out.First} + skip);
}

}  // namespace ordax
