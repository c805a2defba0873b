#include "platform/timestamp.h"

#include <cmath>

namespace ordax {

namespace {

constexpr int64_t kEpochOffset = 25569;  // 1970-01-01 as a day number

}  // namespace

// Howard Hinnant's civil-date algorithms.
int64_t DaysFromCivil(int year, int month, int day) {
  int64_t y = year;
  const auto m = static_cast<unsigned>(month);
  const auto d = static_cast<unsigned>(day);
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

int32_t DayNumber(int year, int month, int day) {
  return static_cast<int32_t>(DaysFromCivil(year, month, day) + kEpochOffset);
}

Timestamp EncodeDate(int year, int month, int day) {
  return DayNumber(year, month, day);
}

namespace {

double DayFraction(int hour, int minute, int second, int millisecond) {
  const double ms = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond;
  return ms / kMsPerDay;
}

}  // namespace

Timestamp EncodeDateTime(const LocalDateTime& dt) {
  return DayNumber(dt.Year, dt.Month, dt.Day) +
         DayFraction(dt.Hour, dt.Minute, dt.Second, dt.Millisecond);
}

namespace {

// Whole days and milliseconds of the day, after rounding to the millisecond;
// false for a timestamp beyond any date (not finite, or past about year 10000).
bool SplitDay(Timestamp t, int64_t& days, int64_t& ms) {
  if (!std::isfinite(t) || std::fabs(t) > 3.0e6) return false;
  // Rounding half away from zero, as llround, without the library call the
  // path and day-track samples would make on every fix: below 2^48 adding
  // one half is exact, so truncating the sum rounds exactly.
  const double x = t * kMsPerDay;
  const int64_t totalMs = static_cast<int64_t>(x >= 0 ? x + 0.5 : x - 0.5);
  days = totalMs / kMsPerDay;
  ms = totalMs % kMsPerDay;
  if (ms < 0) {
    ms += kMsPerDay;
    --days;
  }
  return true;
}

}  // namespace

LocalDateTime DecodeDateTime(Timestamp t) {
  LocalDateTime out;
  int64_t days = 0;
  int64_t ms = 0;
  if (!SplitDay(t, days, ms)) return out;
  CivilFromDays(days - kEpochOffset, out.Year, out.Month, out.Day);
  out.Hour = static_cast<int>(ms / 3600000);
  out.Minute = static_cast<int>(ms / 60000 % 60);
  out.Second = static_cast<int>(ms / 1000 % 60);
  out.Millisecond = static_cast<int>(ms % 1000);
  return out;
}

Timestamp DateOf(Timestamp t) {
  // The day number itself: the civil date DecodeDateTime gives encodes back to
  // it, and the path samples take this twice a fix.
  int64_t days = 0;
  int64_t ms = 0;
  if (!SplitDay(t, days, ms)) {
    const LocalDateTime none;
    return EncodeDate(none.Year, none.Month, none.Day);
  }
  return static_cast<Timestamp>(static_cast<int32_t>(days));
}

Timestamp AtTimeOfDay(Timestamp t, int hour, int minute, int second, int millisecond) {
  return DateOf(t) + DayFraction(hour, minute, second, millisecond);
}

}  // namespace ordax
