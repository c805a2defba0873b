#include "replay/replay_clock.h"

#include <cmath>

#include "engine/text.h"

namespace ordax {

bool IsClockLine(std::string_view line) {
  const std::string_view name = line.substr(0, 6);
  return name == "$GPRMC" || name == "$GPGGA";
}

int64_t LocalMillisOfLine(std::string_view line, Integer bias) {
  // Mirrors the time step of the $GPRMC handler; the replay tests check the two
  // agree on every capture.
  const FieldSplit f(line);
  const std::string_view time = f[1];
  const Extended t = ReadNumber(time);
  const long long whole = TruncToInt(t);
  const long long utcHour = whole / 10000;
  const long long utcMin = (whole / 100) % 100;
  const long long second = TruncToInt(t - static_cast<Extended>(utcHour * 10000 + utcMin * 100));
  int millis = 0;
  const std::size_t dot = time.find('.');
  if (dot != std::string_view::npos) {
    int scale = 100;
    for (char c : time.substr(dot + 1, 3)) {
      if (c < '0' || c > '9') {
        millis = 0;
        break;
      }
      millis += (c - '0') * scale;
      scale /= 10;
    }
  }
  long long minuteOfDay = (utcHour * 60 + utcMin + 1440 - bias) % 1440;
  if (minuteOfDay < 0) minuteOfDay += 1440;
  // The processor keeps the second in a Word.
  const auto sec = static_cast<Word>(second);
  return minuteOfDay * 60000 + static_cast<int64_t>(sec) * 1000 + millis;
}

int64_t DayTimeline::Place(int64_t msOfDay) {
  if (have_ && prev_ - msOfDay > kMsPerDay / 2) ++dayOffset_;
  have_ = true;
  prev_ = msOfDay;
  return dayOffset_ * kMsPerDay + msOfDay;
}

Timestamp TimelineTimestamp(Timestamp startDate, int64_t timelineMs) {
  int64_t days = timelineMs / kMsPerDay;
  int64_t ms = timelineMs % kMsPerDay;
  if (ms < 0) {
    ms += kMsPerDay;
    --days;
  }
  return startDate + static_cast<double>(days) + static_cast<double>(ms) / 86400000.0;
}

std::string ClockTextMs(int64_t msOfDay) {
  const long long ms = msOfDay < 0 ? 0 : msOfDay;
  return Format("%.2d:%.2d:%.2d.%.3d", {ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000});
}

}  // namespace ordax
