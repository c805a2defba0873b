#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/types.h"

namespace ordax {

// The shared-memory track the companion transceiver program reads: a 24-byte
// header and a ring of 28800 records of 64 bytes (24 hours at one record per
// three seconds), little-endian. Slots not written yet are all zero.
//
// Header: LastHour (int32 at 0), LastMinute (4), WriteIndex (8, the slot the
// next record goes to), reserved (12), Capacity (16), reserved (20).
// Record: latitude, longitude and speed as x87 Extended in 16-byte slots (0,
// 16, 32), the time of day as a fraction of a day (double at 48), the phase
// (int32 at 56), reserved (60).
inline constexpr char kFeedBlockName[] = "/QZRLYCARSHRMEM";
inline constexpr int32_t kFeedCapacity = 28800;
inline constexpr std::size_t kFeedHeaderSize = 24;
inline constexpr std::size_t kFeedRecordSize = 64;
inline constexpr std::size_t kFeedBlockSize =
    kFeedHeaderSize + kFeedRecordSize * static_cast<std::size_t>(kFeedCapacity);
static_assert(kFeedBlockSize == 1843224);

inline constexpr std::size_t kFeedLastHourOffset = 0;
inline constexpr std::size_t kFeedLastMinuteOffset = 4;
inline constexpr std::size_t kFeedWriteIndexOffset = 8;
inline constexpr std::size_t kFeedReservedOffset = 12;
inline constexpr std::size_t kFeedCapacityOffset = 16;

inline constexpr std::size_t kFeedLatOffset = 0;
inline constexpr std::size_t kFeedLonOffset = 16;
inline constexpr std::size_t kFeedSpeedOffset = 32;
inline constexpr std::size_t kFeedTimeOffset = 48;
inline constexpr std::size_t kFeedPhaseOffset = 56;

struct FeedHeader {
  int32_t LastHour = 0;
  int32_t LastMinute = 0;
  int32_t WriteIndex = 0;
  int32_t Capacity = 0;
};

struct FeedRecord {
  Extended Lat = 0;      // degrees, north positive
  Extended Lon = 0;      // degrees, east positive
  Extended Speed = 0;    // km/h
  double TimeOfDay = 0;  // GPS local time of day in whole seconds, as a fraction of a day
  int32_t Phase = 0;     // 0 liaison, 1 stage armed, 2 stage or recce running
};

// The byte offset of slot `index` within the block.
constexpr std::size_t FeedSlotOffset(int32_t index) {
  return kFeedHeaderSize + kFeedRecordSize * static_cast<std::size_t>(index);
}

// The 64 bytes of a record, reserved bytes zero.
void EncodeFeedRecord(const FeedRecord& r, unsigned char* out);
FeedRecord DecodeFeedRecord(const unsigned char* in);

// (hour * 3600 + minute * 60 + second) / 86400.
double FeedTimeOfDay(int hour, int minute, int second);
// The whole seconds of a record's time of day, rounded to the nearest second
// against the division's rounding.
int FeedSecondsOfDay(double timeOfDay);

}  // namespace ordax
