#include "record/path_csv.h"

#include <cmath>

#include "engine/text.h"

namespace ordax {

namespace {

// TruncToInt and RoundHalfEven as the path file needs them 36000 times a store:
// llrint rounds in the current mode (to nearest, ties to even) without switching
// the x87 control word as a cast or nearbyint does, which makes it many times
// cheaper. Same results, values out of range or not finite give 0.
bool InRange(Extended v) {
  return v > -9.2e18L && v < 9.2e18L;
}

long long RoundEven(Extended v) {
  return InRange(v) ? std::llrint(v) : 0;
}

long long Trunc(Extended v) {
  if (!InRange(v)) return 0;
  long long r = std::llrint(v);
  if (v >= 0 && static_cast<Extended>(r) > v) --r;
  if (v < 0 && static_cast<Extended>(r) < v) ++r;
  return r;
}

}  // namespace

PathTimeSplit SplitPathTime(Extended t) {
  // trunc(t / 3600), trunc((t - 3600 h) / 60) and trunc(t - 3600 h - 60 m) are
  // the whole-number split of trunc(t): the quotients never round up to the next
  // whole number, as t carries 64 bits and the divisors are small, and the
  // differences are exact. So one conversion serves all three.
  const long long whole = Trunc(t);
  PathTimeSplit c;
  c.Hours = whole / 3600;
  c.Minutes = (whole - 3600 * c.Hours) / 60;
  c.Seconds = whole - 3600 * c.Hours - 60 * c.Minutes;
  c.Milliseconds = RoundEven(1000 * t) % 1000;
  return c;
}

namespace {

void AppendTime(std::string& out, Extended t) {
  const PathTimeSplit c = SplitPathTime(t);
  AppendFormat(out, "%.2d:%.2d:%.2d.%.3d", {c.Hours, c.Minutes, c.Seconds, c.Milliseconds});
}

}  // namespace

void AppendPathCsvLine(std::string& out, const PathCsvPoint& p, Extended startTime) {
  const LocalDateTime d = DecodeDateTime(p.Date);
  AppendFormat(out, "%.4d/%.2d/%.2d ", {d.Year, d.Month, d.Day});
  AppendTime(out, p.Time);
  out.push_back(',');
  Extended elapsed = p.Time - startTime;
  if (startTime > p.Time) elapsed += 86400;
  AppendTime(out, elapsed);
  AppendFormat(out, ",%.7f,%.7f,%.2f,%.2f,%.2f,%.3f,%d",
               {p.Lat, p.Lon, p.Alt, p.Speed, p.Course, p.Trip, p.Sats});
}

}  // namespace ordax
