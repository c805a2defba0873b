// Readers poll the block while the writer fills it, as the companion does
// while the car drives: every record a reader gets must be whole and in its
// place. Each record's fields all follow from its number, so a record made
// of two writes, or one that WriteIndex names before it is written, shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "files/track_feed_block.h"
#include "files/track_feed_reader.h"
#include "files/track_feed_writer.h"
#include "platform/shared_memory.h"

namespace ordax {
namespace {

FeedRecord Numbered(int64_t k) {
  FeedRecord r;
  r.Lat = 0.5L + static_cast<Extended>(k);
  r.Lon = -0.25L - static_cast<Extended>(k);
  r.Speed = static_cast<Extended>(k % 1000);
  r.TimeOfDay = static_cast<double>(k % 86400) / 86400.0;
  r.Phase = static_cast<int32_t>(k % 3);
  return r;
}

// The number of a whole record, or -1 when its fields disagree.
int64_t NumberOf(const FeedRecord& r) {
  if (!(r.Lat >= 0 && r.Lat < 1e12L)) return -1;
  const auto k = static_cast<int64_t>(r.Lat - 0.5L);
  return Numbered(k).Lat == r.Lat && Numbered(k).Lon == r.Lon && Numbered(k).Speed == r.Speed &&
                 Numbered(k).TimeOfDay == r.TimeOfDay && Numbered(k).Phase == r.Phase
             ? k
             : -1;
}

struct Shared {
  std::atomic<int64_t> Written{0};  // records the writer has finished
  std::atomic<bool> Done{false};
};

// Checks one read: consecutive whole records, the first in its slot, the last
// the newest as the header named it. Skipped when the writer went once round
// the ring meanwhile, which the reader cannot tell (24 hours in the car).
void CheckRead(const FeedRecords& read, int64_t writtenBefore, int64_t writtenAfter, int& checked,
               std::string& failure) {
  if (writtenAfter - writtenBefore >= kFeedCapacity - 1 || read.Records.empty()) return;
  const int64_t first = NumberOf(read.Records.front());
  for (std::size_t i = 0; i < read.Records.size(); ++i) {
    const int64_t k = NumberOf(read.Records[i]);
    if (k < 0 || k != first + static_cast<int64_t>(i)) {
      failure = "record " + std::to_string(i) + " of slot " +
                std::to_string((read.First + static_cast<int64_t>(i)) % kFeedCapacity) + " is " +
                (k < 0 ? "torn" : "number " + std::to_string(k)) + ", wanted " +
                std::to_string(first + static_cast<int64_t>(i));
      return;
    }
  }
  const int64_t last = first + static_cast<int64_t>(read.Records.size()) - 1;
  if (first % kFeedCapacity != read.First || (last + 1) % kFeedCapacity != read.Header.WriteIndex ||
      last >= writtenAfter || last + 1 < writtenBefore) {
    failure = "records " + std::to_string(first) + " to " + std::to_string(last) +
              " do not end before WriteIndex " + std::to_string(read.Header.WriteIndex) +
              " (written " + std::to_string(writtenBefore) + " to " + std::to_string(writtenAfter) +
              ")";
    return;
  }
  ++checked;
}

TEST(TrackFeedConcurrency, ReadersWhileTheWriterRunsSeeOnlyWholeRecords) {
  const std::string name = "/ordax-test-hammer-" + std::to_string(::getpid());
  SharedMemory car, companion;
  std::string error;
  ASSERT_TRUE(car.Create(name, kFeedBlockSize, SharedMemory::Existing::Replace, error)) << error;
  FeedBlockWriter writer(car.Data());
  writer.Initialise();
  ASSERT_EQ(companion.OpenReadOnly(name, kFeedBlockSize, error), SharedMemory::OpenResult::Ok)
      << error;

  constexpr int64_t kRecords = 4 * kFeedCapacity + 1234;
  Shared shared;
  // Bursts of records back to back, so that readers meet writes in progress,
  // with short pauses that keep a lap of the ring far longer than one read.
  std::thread car_thread([&] {
    for (int64_t k = 0; k < kRecords; ++k) {
      writer.Append(Numbered(k), 0, 0);
      shared.Written.store(k + 1, std::memory_order_release);
      if (k % 64 == 63) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    shared.Done.store(true);
  });

  // One reader takes the whole ring each time, the other follows WriteIndex
  // as the viewer does and must get every record once, in order.
  int wholeChecked = 0, followChecked = 0;
  std::string wholeFailure, followFailure;
  int64_t followed = 0;
  std::thread whole([&] {
    const FeedBlockReader reader(companion.Data());
    FeedRecords read;
    while (!shared.Done.load() && wholeFailure.empty()) {
      const int64_t before = shared.Written.load(std::memory_order_acquire);
      if (!reader.ReadAll(read)) {
        wholeFailure = "header not readable";
        break;
      }
      CheckRead(read, before, shared.Written.load(std::memory_order_acquire) + 1, wholeChecked,
                wholeFailure);
    }
  });
  std::thread follow([&] {
    const FeedBlockReader reader(companion.Data());
    FeedRecords read;
    int32_t from = 0;
    while (!shared.Done.load() && followFailure.empty()) {
      const int64_t before = shared.Written.load(std::memory_order_acquire);
      if (!reader.ReadSince(from, read)) {
        followFailure = "header not readable";
        break;
      }
      CheckRead(read, before, shared.Written.load(std::memory_order_acquire) + 1, followChecked,
                followFailure);
      const bool lapped = before - followed >= kFeedCapacity - 1;
      if (!read.Records.empty()) {
        if (!lapped && NumberOf(read.Records.front()) != followed) {
          followFailure = "follower missed records before " +
                          std::to_string(NumberOf(read.Records.front())) + ", wanted " +
                          std::to_string(followed);
        }
        followed = NumberOf(read.Records.back()) + 1;
      }
      from = read.Header.WriteIndex;
    }
  });
  car_thread.join();
  whole.join();
  follow.join();
  EXPECT_EQ(wholeFailure, "");
  EXPECT_EQ(followFailure, "");
  EXPECT_GT(wholeChecked, 10);
  EXPECT_GT(followChecked, 100);
}

}  // namespace
}  // namespace ordax
