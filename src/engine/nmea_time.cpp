#include "engine/nmea_time.h"

#include "engine/text.h"

namespace ordax {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "hhmmss", or that with a point and up to three digits: what receivers send.
// For these the number's whole part is the six digits and its seconds their
// last two, as the general reading below finds them, without reading a number.
bool IsPlainTime(std::string_view f) {
  if (f.size() < 6 || f.size() > 10 || (f.size() > 6 && f[6] != '.')) return false;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (i != 6 && !IsDigit(f[i])) return false;
  }
  return true;
}

}  // namespace

NmeaLocalTime ReadNmeaLocalTime(std::string_view timeField, Integer bias) {
  const bool plain = IsPlainTime(timeField);
  Extended t = 0;
  long long whole = 0;
  if (plain) {
    for (std::size_t i = 0; i < 6; ++i) whole = whole * 10 + (timeField[i] - '0');
  } else {
    t = ReadNumber(timeField);
    whole = TruncToInt(t);
  }
  const long long utcHour = whole / 10000;
  const long long utcMin = (whole / 100) % 100;
  const long long second =
      plain ? whole % 100 : TruncToInt(t - static_cast<Extended>(utcHour * 10000 + utcMin * 100));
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
