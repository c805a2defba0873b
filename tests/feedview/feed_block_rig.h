#pragma once

// A track block the tests write as the car does, under a name of their own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "files/track_feed_block.h"
#include "files/track_feed_writer.h"
#include "platform/shared_memory.h"

namespace ordax::test {

inline std::string FeedTestName() {
  static int counter = 0;
  return "/ordax-test-view-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

inline FeedRecord FeedAt(int hour, int min, int sec, Extended lat, Extended lon, Extended speed,
                         int32_t phase) {
  FeedRecord r;
  r.Lat = lat;
  r.Lon = lon;
  r.Speed = speed;
  r.TimeOfDay = FeedTimeOfDay(hour, min, sec);
  r.Phase = phase;
  return r;
}

// The car's side: creates the block (anew when one of the name exists) and
// appends records.
class CarBlock {
 public:
  explicit CarBlock(const std::string& name) {
    std::string error;
    if (!block_.Create(name, kFeedBlockSize, SharedMemory::Existing::Replace, error)) {
      ADD_FAILURE() << error;
      return;
    }
    writer_ = std::make_unique<FeedBlockWriter>(block_.Data());
    writer_->Initialise();
  }
  void Append(const FeedRecord& r) {
    const int s = FeedSecondsOfDay(r.TimeOfDay);
    if (writer_) writer_->Append(r, s / 3600, s / 60 % 60);
  }
  void Close() { block_.Close(); }

 private:
  SharedMemory block_;
  std::unique_ptr<FeedBlockWriter> writer_;
};

}  // namespace ordax::test
