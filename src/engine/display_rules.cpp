/*
 * Reduces seconds and kilometres to the digits shown, using integer steps.
 */
#include "engine/display_rules.h"

#include "engine/text.h"

namespace ordax {

ClockSplit SplitClock(Extended t) {
  ClockSplit c;
  c.Hours = TruncToInt(t / 3600);
  c.Minutes = TruncToInt((t - 3600.0L * c.Hours) / 60);
  c.Seconds = TruncToInt(t - 3600.0L * c.Hours - 60.0L * c.Minutes);
  // 59.96 gives 59 seconds and 10 tenths, with no carry.
  c.Tenths = RoundHalfEven((t - static_cast<Extended>(TruncToInt(t))) * 10);
  return c;
}

Extended TenMetreValue(Extended km) {
  // Rounding first keeps a 1.23 held just below from being cut to 1.22.
  const long long metres = RoundHalfEven(km * 1000);
  return static_cast<Extended>(metres / 10) / 100;
}

Extended HundredMetreValue(Extended km) {
  const long long metres = RoundHalfEven(km * 1000);
  return static_cast<Extended>(metres / 100) / 10;
}

}  // namespace ordax
