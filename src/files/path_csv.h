#pragma once

#include <string>

#include "engine/types.h"

namespace ordax {

// A time of day or span in seconds as the path files split it: whole hours,
// minutes and seconds by truncation, and milliseconds as the nearest whole
// number of 1000 t, mod 1000.
struct PathTimeSplit {
  long long Hours = 0;
  long long Minutes = 0;
  long long Seconds = 0;
  long long Milliseconds = 0;
};
PathTimeSplit SplitPathTime(Extended t);

// One point of a path as a CSV line, without line end:
// "yyyy/mm/dd hh:mm:ss.zzz,hh:mm:ss.zzz,lat,lon,alt,speed,course,trip,sats", the
// second field the time since `startTime`, plus a day when the start's time of
// day is later than this point's.
struct PathCsvPoint {
  Timestamp Date = 0;  // the calendar date (whole days)
  Extended Time = 0;   // time of day in seconds
  Extended Lat = 0, Lon = 0, Alt = 0, Speed = 0, Course = 0, Trip = 0;
  Integer Sats = 0;
};
void AppendPathCsvLine(std::string& out, const PathCsvPoint& p, Extended startTime);

}  // namespace ordax
