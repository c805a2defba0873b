/*
 * Converts typed entries to hours, minutes and seconds and back, derives the liaison's due time
 * and target average, and formats the log texts. The texts print the stored fields and calculate
 * nothing, so SetDueTimeAtTc and SetTargetAverage have to run first for a changed time or distance
 * to show.
 */
#include "commands/entry_rules.h"

#include <limits>

#include "engine/text.h"

namespace ordax {

namespace {

// A whole number of the Integer range, or 0.
Integer ReadEntryInteger(std::string_view text) {
  long long v = 0;
  if (!ReadInteger(text, v)) return 0;
  // Checked before the cast, which would otherwise turn a too large number into an unrelated one.
  if (v < std::numeric_limits<Integer>::min() || v > std::numeric_limits<Integer>::max()) return 0;
  return static_cast<Integer>(v);
}

Integer WholeHours(Extended t) {
  return static_cast<Integer>(TruncToInt(t / 3600));
}
Integer WholeMinutesAfter(Extended t, Integer hours) {
  // Seconds left over are dropped: 5430 s with 1 hour taken off leaves 1830 s, so 30 minutes.
  return static_cast<Integer>(TruncToInt((t - 3600.0L * hours) / 60));
}

}  // namespace

std::string HourMinuteEntryText(Integer hour, Integer minute) {
  return Format("%d%.2d", hour, minute);
}

HourMinuteEntry ReadHourMinute(std::string_view text) {
  const Integer v = ReadEntryInteger(text);
  HourMinuteEntry e;
  // 905 gives 9 and 5, so 32700 s. A negative entry makes both parts negative: -130 gives -1 and
  // -30.
  e.Hour = v / 100;
  e.Minute = v % 100;
  e.Seconds = 3600.0L * e.Hour + 60.0L * e.Minute;
  return e;
}

std::string MinutesText(Integer hours, Integer minutes) {
  // Widened before multiplying, so a large hour count does not overflow Integer.
  return Format("%d", static_cast<long long>(hours) * 60 + minutes);
}

MinutesEntry ReadMinutes(std::string_view text) {
  const Integer v = ReadEntryInteger(text);
  MinutesEntry e;
  e.Hours = v / 60;
  e.Minutes = v % 60;
  e.Seconds = 3600.0L * e.Hours + 60.0L * e.Minutes;
  return e;
}

std::string DistanceText(Extended km) {
  return FixedString(km, 2);
}

Extended ReadDistance(std::string_view text) {
  return ReadNumber(text);
}

void SetDueTimeAtTc(const FixGuard& g) {
  RallyData& s = g.State();
  s.TcDueTime = s.TcStartTime + s.TcTime;
  // Takes off one day at most: 84600 + 3600 = 88200 becomes 1800, shown as 00:30.
  if (s.TcDueTime >= kSecondsPerDay) s.TcDueTime -= kSecondsPerDay;
  s.TcTimeHour = WholeHours(s.TcTime);
  s.TcTimeMin = WholeMinutesAfter(s.TcTime, s.TcTimeHour);
  s.TcDueHour = WholeHours(s.TcDueTime);
  s.TcDueMin = WholeMinutesAfter(s.TcDueTime, s.TcDueHour);
}

void SetTargetAverage(const FixGuard& g) {
  RallyData& s = g.State();
  // 45 km in 5400 s is 45 / 1.5 = 30 km/h; the test also keeps zero out of the division.
  if (s.TcTime > 0) s.TcTrgAve = s.TcDist / (s.TcTime / 3600);
}

std::string SsEntryText(const RallyData& s) {
  return Format("%.2d:%.2d %.2fkm", s.SsStartHour, s.SsStartMin, s.SsDist);
}

std::string SsLiaisonNote(const RallyData& s) {
  return Format("%.2d:%.2d + %.2d:%.2d = %.2d:%.2d %.2fkm (%.1fkm/h)", s.TcStartHour, s.TcStartMin,
                s.TcTimeHour, s.TcTimeMin, s.TcDueHour, s.TcDueMin, s.TcDist, s.TcTrgAve);
}

std::string TcEntryText(const RallyData& s) {
  return Format("%.2d:%.2d + %.2d:%.2d = %.2d:%.2d", s.TcStartHour, s.TcStartMin, s.TcTimeHour,
                s.TcTimeMin, s.TcDueHour, s.TcDueMin);
}

std::string TcEntryNote(const RallyData& s) {
  return Format("%.2fkm (%.1fkm/h)", s.TcDist, s.TcTrgAve);
}

}  // namespace ordax
