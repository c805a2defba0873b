#include "engine/nmea_time.h"

#include "engine/text.h"

namespace ordax {

NmeaLocalTime ReadNmeaLocalTime(std::string_view timeField, Integer bias) {
  const Extended t = ReadNumber(timeField);
  const long long whole = TruncToInt(t);
  const long long utcHour = whole / 10000;
  const long long utcMin = (whole / 100) % 100;
  const long long second = TruncToInt(t - static_cast<Extended>(utcHour * 10000 + utcMin * 100));
  // ".2", ".20" and ".200" all mean 0.2 s; a fourth digit is cut off.
  int millis = 0;
  const std::size_t dot = timeField.find('.');
  if (dot != std::string_view::npos) {
    int scale = 100;
    for (char c : timeField.substr(dot + 1, 3)) {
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
  NmeaLocalTime out;
  out.Hour = static_cast<Word>(minuteOfDay / 60);
  out.Min = static_cast<Word>(minuteOfDay % 60);
  out.Sec = static_cast<Word>(second);
  out.Millis = millis;
  return out;
}

}  // namespace ordax
