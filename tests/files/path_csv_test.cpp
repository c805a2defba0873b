/*
 * Compares SplitPathTime with a plain step-by-step version of the same formula, at and just beside
 * each minute boundary of a day and at some odd values, negative ones included.
 */
#include "files/path_csv.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/text.h"

namespace ordax {
namespace {

// The split as the formula states it, step by step in extended precision.
PathTimeSplit StepByStep(Extended t) {
  PathTimeSplit c;
  c.Hours = TruncToInt(t / 3600);
  c.Minutes = TruncToInt((t - 3600.0L * c.Hours) / 60);
  c.Seconds = TruncToInt(t - 3600.0L * c.Hours - 60.0L * c.Minutes);
  // The milliseconds are rounded while the seconds are cut off, and no carry passes between them:
  // 86399.9996 gives 23:59:59.000, not the next day.
  c.Milliseconds = RoundHalfEven(1000 * t) % 1000;
  return c;
}

TEST(PathCsv, TimeSplitMatchesTheStepByStepFormulaAtEveryBoundary) {
  std::vector<Extended> times = {0,           0.0004L, 0.0005L,  0.0015L, 59.9995L, 47107.2L,
                                 86399.9996L, 86400,   90061.5L, -0.5L,   -3601.25L};
  // Minute 1440 is 86400 s, so the loop runs one minute past midnight. The nextafter values are
  // the closest neighbours of each edge, where a shortcut would first slip to the wrong side.
  for (int k = 0; k <= 1441; ++k) {
    const Extended edge = 60.0L * k;
    times.push_back(edge);
    times.push_back(std::nextafter(edge, -1.0L));
    times.push_back(std::nextafter(edge, 1e9L));
    times.push_back(edge - 0.0005L);
    times.push_back(edge + 0.9995L);
  }
  for (const Extended t : times) {
    const PathTimeSplit fast = SplitPathTime(t), slow = StepByStep(t);
    ASSERT_EQ(fast.Hours, slow.Hours) << static_cast<double>(t);
    ASSERT_EQ(fast.Minutes, slow.Minutes) << static_cast<double>(t);
    ASSERT_EQ(fast.Seconds, slow.Seconds) << static_cast<double>(t);
    ASSERT_EQ(fast.Milliseconds, slow.Milliseconds) << static_cast<double>(t);
  }
  // 47107.2 s less 13 hours (46800) leaves 307.2, which is 5 minutes and 7.2 s.
  const PathTimeSplit c = SplitPathTime(47107.2L);
  EXPECT_EQ(Format("%.2d:%.2d:%.2d.%.3d", c.Hours, c.Minutes, c.Seconds, c.Milliseconds),
            "13:05:07.200");
}

}  // namespace
}  // namespace ordax
