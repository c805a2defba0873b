/*
 * Rounds a zone's figures once, to whole tenths or metres, and builds the texts from those
 * integers, so that carries into seconds, minutes and hours come from plain division.
 */
#include "regularity/reg_texts.h"

#include <cmath>

#include "engine/text.h"

namespace ordax {

namespace {

long long HalfUp(Extended v) {
  if (!std::isfinite(v)) return 0;
  // The size is rounded and the sign put back after: -2.5 becomes 3.0, truncates to 3 and returns
  // -3.
  const long long n = TruncToInt(std::fabs(v) + 0.5L);
  return v < 0 ? -n : n;
}

}  // namespace

long long TenthsHalfUp(Extended v) {
  return HalfUp(v * 10);
}

long long WholeHalfUp(Extended v) {
  return HalfUp(v);
}

void AppendSignedTenths(std::string& out, long long tenths) {
  if (tenths > 0) out += '+';
  // The minus is written apart from the digits, because -4 / 10 is 0 and would lose it.
  if (tenths < 0) out += '-';
  const long long n = tenths < 0 ? -tenths : tenths;
  AppendFormat(out, "%d.%d", n / 10, n % 10);
}

void AppendSignedWhole(std::string& out, long long whole) {
  if (whole > 0) out += '+';
  AppendFormat(out, "%d", whole);
}

void AppendZoneClock(std::string& out, long long tenths) {
  if (tenths < 0) tenths = 0;
  const long long t = tenths % 10;
  const long long seconds = tenths / 10;
  const long long h = seconds / 3600;
  const long long m = seconds / 60 % 60;
  const long long s = seconds % 60;
  if (h == 0) {
    AppendFormat(out, "%d:%.2d.%d", m, s, t);
  } else {
    AppendFormat(out, "%d:%.2d:%.2d.%d", h, m, s, t);
  }
}

void AppendDayClock(std::string& out, long long tenths) {
  if (tenths < 0) tenths = 0;
  const long long seconds = tenths / 10;
  AppendFormat(out, "%.2d:%.2d:%.2d.%d", seconds / 3600, seconds / 60 % 60, seconds % 60,
               tenths % 10);
}

}  // namespace ordax
