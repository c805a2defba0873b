#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/types.h"

namespace ordax {

// True for the lines whose time field moves the simulated PC clock: RMC and GGA
// of a GNSS talker, recognised by their first six characters as the sentence
// processor does, and like it not a line it drops (a wrong checksum, a byte
// outside printable ASCII), whose time may be as damaged as the rest.
bool IsClockLine(std::string_view line);

// Local milliseconds of the day of a line's time field (field 1), converted as
// the sentence processor converts a $GPRMC time: UTC hhmmss.sss minus the bias,
// the minute wrapped within the day, the fraction cut to milliseconds. Garbage
// converts to whatever the processor would make of it, which may lie past the
// end of the day.
int64_t LocalMillisOfLine(std::string_view line, Integer bias);

// Places times of day on one running timeline of milliseconds after 00:00 of
// the start date: a time more than 12 hours earlier than the one before it is
// taken to be on the next day.
class DayTimeline {
 public:
  int64_t Place(int64_t msOfDay);

 private:
  bool have_ = false;
  int64_t prev_ = 0;
  int64_t dayOffset_ = 0;
};

// The PC timestamp of a point on the timeline, encoded as the clock encodes a
// local date and time, so that equal times compare equal.
Timestamp TimelineTimestamp(Timestamp startDate, int64_t timelineMs);

// "hh:mm:ss.sss" of milliseconds of the day (hours are not wrapped).
std::string ClockTextMs(int64_t msOfDay);

}  // namespace ordax
