#include <sys/time.h>
#include <time.h>

#include <cerrno>
#include <string>

#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/file_system.h"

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
  if (secs == static_cast<time_t>(-1)) {
    ReportFailure("the PC clock was not set: the time is out of range");
    return false;
  }
  timespec ts{};
  ts.tv_sec = secs;
  ts.tv_nsec = static_cast<long>(dt.Millisecond) * 1000000L;
  if (clock_settime(CLOCK_REALTIME, &ts) == 0) return true;
  const int err = errno;
  std::string what = "the PC clock was not set: " + SystemErrorText(err);
  if (err == EPERM) what += " (setting the clock needs the CAP_SYS_TIME capability)";
  ReportFailure(what);
  return false;
}

int SystemClock::TimeZoneBias() {
  tzset();
  // glibc's timezone is seconds west of UTC for standard time.
  return static_cast<int>(timezone / 60);
}

}  // namespace ordax
