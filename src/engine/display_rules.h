#pragma once

#include "engine/types.h"

namespace ordax {

// The display split of a time span or time of day in seconds (t >= 0): whole
// hours, minutes and seconds by truncation, and the tenths digit as the fraction
// times ten rounded half to even, which can be 10 (callers decide on a cap).
struct ClockSplit {
  long long Hours = 0;
  long long Minutes = 0;
  long long Seconds = 0;
  long long Tenths = 0;
};

ClockSplit SplitClock(Extended t);

// Distance in km cut to whole tens of metres, after rounding to the metre.
Extended TenMetreValue(Extended km);
// The same cut to whole hundreds of metres, for the total trips.
Extended HundredMetreValue(Extended km);

}  // namespace ordax
