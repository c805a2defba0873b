/*
 * Derives the start and due time of a liaison. SetTcStart stores the start before it calls
 * SetDueTime, which adds TcTime to the stored TcStartTime.
 */
#include "engine/tc_start.h"

#include "engine/text.h"

namespace ordax {

HourMinute NextWholeMinute(Extended finish) {
  long long h = TruncToInt(finish / 3600);
  // The minute is added to an exact minute too: 36000 gives 10:01. 86370 gives 23:60, carried to
  // 24:00 and then wrapped to 00:00.
  long long m = TruncToInt((finish - 3600.0L * h) / 60) + 1;
  if (m >= 60) {
    m -= 60;
    ++h;
  }
  if (h > 23) h -= 24;
  return {static_cast<Integer>(h), static_cast<Integer>(m)};
}

void SetTcStart(const FixGuard& g, HourMinute start) {
  RallyState& s = g.State();
  s.TcStartHour = start.Hour;
  s.TcStartMin = start.Minute;
  s.TcStartTime = 3600.0L * start.Hour + 60.0L * start.Minute;
  if (s.TcTime > 0) {
    SetDueTime(g);
  } else {
    s.TcDueTime = s.TcStartTime;
    s.TcDueHour = s.TcStartHour;
    s.TcDueMin = s.TcStartMin;
  }
}

void SetDueTime(const FixGuard& g) {
  RallyState& s = g.State();
  s.TcDueTime = s.TcStartTime + s.TcTime;
  if (s.TcDueTime > kSecondsPerDay) s.TcDueTime -= kSecondsPerDay;
  s.TcDueHour = static_cast<Integer>(TruncToInt(s.TcDueTime / 3600));
  s.TcDueMin = static_cast<Integer>(TruncToInt((s.TcDueTime - 3600.0L * s.TcDueHour) / 60));
}

}  // namespace ordax
