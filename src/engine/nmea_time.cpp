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

// ".2", ".20" and ".200" all mean 0.2 s; a fourth digit is cut off. The
// digits after the "." at `dot`, 0 when they are not digits.
[[gnu::always_inline]] inline int MillisOf(std::string_view timeField, std::size_t dot) {
  int millis = 0;
  int scale = 100;
  for (char c : timeField.substr(dot + 1, 3)) {
    if (!IsDigit(c)) return 0;
    millis += (c - '0') * scale;
    scale /= 10;
  }
  return millis;
}

int Digit(std::string_view f, std::size_t i) {
  return f[i] - '0';
}

}  // namespace

NmeaLocalTime ReadNmeaLocalTime(std::string_view timeField, Integer bias) {
  long long utcHour = 0;
  long long utcMin = 0;
  long long second = 0;
  int millis = 0;
  if (IsPlainTime(timeField)) {
    // The digits themselves give what the number's whole part would, and the
    // point, when there is one, is at 6: every fix pays for this.
    utcHour = Digit(timeField, 0) * 10 + Digit(timeField, 1);
    utcMin = Digit(timeField, 2) * 10 + Digit(timeField, 3);
    second = Digit(timeField, 4) * 10 + Digit(timeField, 5);
    if (timeField.size() > 6) millis = MillisOf(timeField, 6);
  } else {
    const Extended t = ReadNumber(timeField);
    const long long whole = TruncToInt(t);
    utcHour = whole / 10000;
    utcMin = (whole / 100) % 100;
    second = TruncToInt(t - static_cast<Extended>(utcHour * 10000 + utcMin * 100));
    const std::size_t dot = timeField.find('.');
    if (dot != std::string_view::npos) millis = MillisOf(timeField, dot);
  }
  long long minuteOfDay = (utcHour * 60 + utcMin + kMinutesPerDay - bias) % kMinutesPerDay;
  if (minuteOfDay < 0) minuteOfDay += kMinutesPerDay;
  NmeaLocalTime out;
  out.Hour = static_cast<Word>(minuteOfDay / 60);
  out.Min = static_cast<Word>(minuteOfDay % 60);
  out.Sec = static_cast<Word>(second);
  out.Millis = millis;
  return out;
}

}  // namespace ordax
