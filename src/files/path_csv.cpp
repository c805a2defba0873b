#include "files/path_csv.h"

#include <cmath>

#include "engine/text.h"

namespace ordax {

PathTimeSplit SplitPathTime(Extended t) {
  // trunc(t / 3600), trunc((t - 3600 h) / 60) and trunc(t - 3600 h - 60 m) are
  // the whole-number split of trunc(t): the quotients never round up to the next
  // whole number, as t carries 64 bits and the divisors are small, and the
  // differences are exact. So one conversion serves all three.
  const long long whole = TruncToInt(t);
  PathTimeSplit c;
  c.Hours = whole / 3600;
  c.Minutes = (whole - 3600 * c.Hours) / 60;
  c.Seconds = whole - 3600 * c.Hours - 60 * c.Minutes;
  c.Milliseconds = RoundHalfEven(1000 * t) % 1000;
  return c;
}

namespace {

void AppendTime(std::string& out, Extended t) {
  const PathTimeSplit c = SplitPathTime(t);
  AppendFormat(out, "%.2d:%.2d:%.2d.%.3d", c.Hours, c.Minutes, c.Seconds, c.Milliseconds);
}

}  // namespace

void AppendPathCsvLine(std::string& out, const PathCsvPoint& p, Extended startTime) {
  const LocalDateTime d = DecodeDateTime(p.Date);
  AppendFormat(out, "%.4d/%.2d/%.2d ", d.Year, d.Month, d.Day);
  AppendTime(out, p.Time);
  out.push_back(',');
  Extended elapsed = p.Time - startTime;
  if (startTime > p.Time) elapsed += kSecondsPerDay;
  AppendTime(out, elapsed);
  AppendFormat(out, ",%.7f,%.7f,%.2f,%.2f,%.2f,%.3f,%d", p.Lat, p.Lon, p.Alt, p.Speed, p.Course,
               p.Trip, p.Sats);
}

}  // namespace ordax
