#pragma once

#include <string_view>

#include "engine/types.h"

namespace ordax {

// The local time of day of an NMEA time field "hhmmss.sss" (UTC): the minute of
// the day wrapped after the bias (UTC = local + bias); the digits after the point
// read as a decimal fraction cut to milliseconds. The date is never derived here.
struct NmeaLocalTime {
  Word Hour = 0;
  Word Min = 0;
  Word Sec = 0;  // as the field gives it; garbage may exceed 59
  int Millis = 0;
};

NmeaLocalTime ReadNmeaLocalTime(std::string_view timeField, Integer bias);

}  // namespace ordax
