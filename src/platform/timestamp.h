#pragma once

#include <cstdint>

namespace ordax {

// PC date and time as days since 1899-12-30 00:00 local time; the fraction is the
// time of day. Only differences and ratios of two timestamps carry meaning.
using Timestamp = double;

// A day in minutes, seconds and milliseconds.
inline constexpr int32_t kMinutesPerDay = 1440;
inline constexpr int32_t kSecondsPerDay = 86400;
inline constexpr int64_t kMsPerDay = 86400000;

struct LocalDateTime {
  int Year = 1899;
  int Month = 12;
  int Day = 30;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

// Days since 1970-01-01 of a civil date (proleptic Gregorian), and back.
int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(int64_t days, int& year, int& month, int& day);
int DaysInMonth(int year, int month);

// Day number of a calendar date (proleptic Gregorian), 0 for 1899-12-30.
int32_t DayNumber(int year, int month, int day);
Timestamp EncodeDate(int year, int month, int day);
Timestamp EncodeDateTime(const LocalDateTime& dt);
// Splits a timestamp, rounding to the nearest millisecond first (so 0.9999999 s
// reads as the next second rather than 999 ms).
LocalDateTime DecodeDateTime(Timestamp t);
// Date part only: whole days, time of day zero.
Timestamp DateOf(Timestamp t);
// The date of `t` at another time of day: EncodeDateTime of DecodeDateTime(t)
// with the clock fields replaced, without going through the calendar.
Timestamp AtTimeOfDay(Timestamp t, int hour, int minute, int second, int millisecond);

}  // namespace ordax
