#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "files/track_feed_block.h"

namespace ordax {

// A record as the viewer's table and --dump show it. A position or speed that
// no drive gives comes from a damaged block and shows as "corrupt", as
// ordax-dtb shows one: an Extended would otherwise print up to 4,933 digits.
struct FeedRecordText {
  std::string Time;  // "hh:mm:ss", or "--:--:--" for a value no day has
  std::string Lat;   // degrees, 7 decimals
  std::string Lon;
  std::string Speed;  // km/h, 1 decimal
  std::string Phase;  // the number
};

inline constexpr const char* kCorruptText = "corrupt";

FeedRecordText RecordText(const FeedRecord& r);
// True when the record holds a value that RecordText shows as corrupt.
bool HoldsCorruptValue(const FeedRecord& r);

// "liaison", "SS armed", "SS / recce", or the number of another value.
std::string PhaseName(int32_t phase);

// What --dump prints: the header's fields a line each ("WriteIndex 12"), the
// number of records, then one line per record, oldest first:
// "slot,hh:mm:ss,latitude,longitude,speed,phase".
std::string FeedDumpText(const std::string& name, const FeedHeader& header, int32_t firstSlot,
                         const std::deque<FeedRecord>& records);

}  // namespace ordax
