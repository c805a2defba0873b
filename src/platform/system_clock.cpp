#include <sys/time.h>
#include <time.h>

#include "platform/clock.h"

namespace ordax {

Timestamp SystemClock::Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  LocalDateTime dt;
  dt.Year = local.tm_year + 1900;
  dt.Month = local.tm_mon + 1;
  dt.Day = local.tm_mday;
  dt.Hour = local.tm_hour;
  dt.Minute = local.tm_min;
  dt.Second = local.tm_sec;
  dt.Millisecond = static_cast<int>(ts.tv_nsec / 1000000);
  return EncodeDateTime(dt);
}

bool SystemClock::SetLocalTime(const LocalDateTime& dt) {
  tm local{};
  local.tm_year = dt.Year - 1900;
  local.tm_mon = dt.Month - 1;
  local.tm_mday = dt.Day;
  local.tm_hour = dt.Hour;
  local.tm_min = dt.Minute;
  local.tm_sec = dt.Second;
  local.tm_isdst = -1;
  const time_t secs = mktime(&local);
  if (secs == static_cast<time_t>(-1)) return false;
  timespec ts{};
  ts.tv_sec = secs;
  ts.tv_nsec = static_cast<long>(dt.Millisecond) * 1000000L;
  return clock_settime(CLOCK_REALTIME, &ts) == 0;
}

int SystemClock::TimeZoneBias() {
  tzset();
  // glibc's timezone is seconds west of UTC for standard time.
  return static_cast<int>(timezone / 60);
}

}  // namespace ordax
