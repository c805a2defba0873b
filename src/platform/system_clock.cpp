/*
 * Converts between UTC seconds and local calendar time, and reads and sets the real-time clock in
 * local terms. A bias here is the number of minutes to add to local time to get UTC, so zones east
 * of Greenwich have a negative one. When fixedBias_ is set, SystemClock uses it in place of the
 * system zone for reading, setting and reporting alike; the free functions ask the system zone.
 * Calls to Now share the last converted second under secondLock_.
 */
#include <sys/time.h>
#include <time.h>

#include <cerrno>
#include <string>

#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/file_system.h"

namespace ordax {

namespace {

LocalDateTime FromTm(const tm& t, long nanoseconds) {
  LocalDateTime dt;
  dt.Year = t.tm_year + 1900;
  dt.Month = t.tm_mon + 1;
  dt.Day = t.tm_mday;
  dt.Hour = t.tm_hour;
  dt.Minute = t.tm_min;
  dt.Second = t.tm_sec;
  dt.Millisecond = static_cast<int>(nanoseconds / 1000000);
  return dt;
}

tm ToTm(const LocalDateTime& dt) {
  tm t{};
  t.tm_year = dt.Year - 1900;
  t.tm_mon = dt.Month - 1;
  t.tm_mday = dt.Day;
  t.tm_hour = dt.Hour;
  t.tm_min = dt.Minute;
  t.tm_sec = dt.Second;
  // Lets mktime work out whether summer time applies on that date; timegm pays no heed to it.
  t.tm_isdst = -1;
  return t;
}

}  // namespace

int LocalZoneBiasAt(std::int64_t utcSeconds) {
  // localtime_r need not read TZ again by itself.
  tzset();
  time_t at = static_cast<time_t>(utcSeconds);
  tm local{};
  if (localtime_r(&at, &local) == nullptr) {
    at = time(nullptr);
    if (localtime_r(&at, &local) == nullptr) return static_cast<int>(timezone / 60);
  }
  // tm_gmtoff is seconds east of UTC; the bias counts west.
  return static_cast<int>(-local.tm_gmtoff / 60);
}

// Reads one wall time both as local and as UTC; the gap is the bias. At UTC+2, 12:00 is 10:00 UTC,
// so utc - same is -7200 seconds and the result -120.
int LocalZoneBiasAtLocalTime(Timestamp local) {
  tzset();
  const LocalDateTime dt = DecodeDateTime(local);
  tm asLocal = ToTm(dt);
  tm asUtc = ToTm(dt);
  const time_t utc = mktime(&asLocal);
  const time_t same = timegm(&asUtc);
  if (utc == static_cast<time_t>(-1) || same == static_cast<time_t>(-1)) {
    return LocalZoneBiasAt(static_cast<std::int64_t>(time(nullptr)));
  }
  return static_cast<int>((utc - same) / 60);
}

Timestamp SystemClock::Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm t{};
  {
    std::lock_guard guard(secondLock_);
    // Calls within one second reuse the converted fields and differ only in milliseconds. Testing
    // for inequality also refreshes them when the clock has been set back.
    if (second_ != ts.tv_sec) {
      if (fixedBias_) {
        const time_t local = ts.tv_sec - static_cast<time_t>(*fixedBias_) * 60;
        gmtime_r(&local, &secondTm_);
      } else {
        localtime_r(&ts.tv_sec, &secondTm_);
      }
      second_ = ts.tv_sec;
    }
    t = secondTm_;
  }
  return EncodeDateTime(FromTm(t, ts.tv_nsec));
}

bool SystemClock::SetLocalTime(const LocalDateTime& dt) {
  tm t = ToTm(dt);
  time_t secs = 0;
  if (fixedBias_) {
    secs = timegm(&t);
    if (secs != static_cast<time_t>(-1)) secs += static_cast<time_t>(*fixedBias_) * 60;
  } else {
    secs = mktime(&t);
  }
  if (secs == static_cast<time_t>(-1)) {
    ReportFailure("the PC clock was not set: the time is out of range");
    return false;
  }
  timespec ts{};
  ts.tv_sec = secs;
  ts.tv_nsec = static_cast<long>(dt.Millisecond) * 1000000L;
  if (clock_settime(CLOCK_REALTIME, &ts) == 0) return true;
  // Saved first, because building the message may change errno.
  const int err = errno;
  std::string what = "the PC clock was not set: " + SystemErrorText(err);
  if (err == EPERM) what += " (setting the clock needs the CAP_SYS_TIME capability)";
  ReportFailure(what);
  return false;
}

int SystemClock::TimeZoneBias() {
  return TimeZoneBiasAt(static_cast<std::int64_t>(time(nullptr)));
}

int SystemClock::TimeZoneBiasAt(std::int64_t utcSeconds) {
  return fixedBias_ ? *fixedBias_ : LocalZoneBiasAt(utcSeconds);
}

}  // namespace ordax
