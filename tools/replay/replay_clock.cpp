/*
 * Derives the simulated PC clock from the sentences' time fields: a line gives milliseconds of the
 * day, DayTimeline adds the days, TimelineTimestamp dates the result.
 */
#include "replay/replay_clock.h"

#include <cmath>

#include "engine/nmea_line.h"
#include "engine/nmea_time.h"
#include "engine/text.h"

namespace ordax {

bool IsClockLine(std::string_view line) {
  return FixSentenceOf(line) != FixSentence::None && ReadableSentence(line).has_value();
}

int64_t LocalMillisOfLine(std::string_view line, Integer bias) {
  const NmeaLocalTime t = ReadNmeaLocalTime(FieldSplit(line)[1], bias);
  return (static_cast<int64_t>(t.Hour) * 60 + t.Min) * 60000 + static_cast<int64_t>(t.Sec) * 1000 +
         t.Millis;
}

int64_t DayTimeline::Place(int64_t msOfDay) {
  // After 86399000 (23:59:59) a 1000 lies 86398000 back, more than 43200000, so it is placed at
  // 86401000.
  if (have_ && prev_ - msOfDay > kMsPerDay / 2) ++dayOffset_;
  have_ = true;
  prev_ = msOfDay;
  return dayOffset_ * kMsPerDay + msOfDay;
}

Timestamp TimelineTimestamp(Timestamp startDate, int64_t timelineMs) {
  int64_t days = timelineMs / kMsPerDay;
  int64_t ms = timelineMs % kMsPerDay;
  // Division truncates towards zero: -1000 becomes day -1 at 86399000.
  if (ms < 0) {
    ms += kMsPerDay;
    --days;
  }
  return startDate + static_cast<double>(days) + static_cast<double>(ms) / kMsPerDay;
}

std::string ClockTextMs(int64_t msOfDay) {
  const long long ms = msOfDay < 0 ? 0 : msOfDay;
  return Format("%.2d:%.2d:%.2d.%.3d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
}

}  // namespace ordax
