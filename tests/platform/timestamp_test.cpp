/*
 * Checks DateOf and AtTimeOfDay against the longer way round: decode a timestamp into calendar
 * fields, change the time of day, encode again. One list of timestamps, from signed zeros to huge
 * values, infinities and NaN, feeds both checks, so the two routes must agree on odd input as well
 * as on plain dates.
 */
#include "platform/timestamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace ordax {
namespace {

TEST(Timestamp, DateOfAndAtTimeOfDayAgreeWithTheCalendarRoundTrip) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<Timestamp> ts = {0,
                               -0.0,
                               0.5,
                               -0.5,
                               -1,
                               45430.9999999999,
                               -1.0 - 1e-10,
                               2958465.99,
                               3.0e6,
                               -3.0e6,
                               3.0e6 + 1,
                               -3.0e6 - 1,
                               1e300,
                               inf,
                               -inf,
                               std::nan("")};
  // Every hour of a span of days either side of 1899-12-30 and of today, and a
  // fraction that is not a whole millisecond.
  for (const double base : {0.0, 45430.0, -700000.0}) {
    // Dividing by 24.0 keeps the fraction, so h = 6 adds 0.25 day; 0.3e-9 day is about 26
    // microseconds.
    for (int h = -24 * 400; h <= 24 * 400; ++h) ts.push_back(base + h / 24.0 + 0.3e-9);
  }
  for (const Timestamp t : ts) {
    const LocalDateTime d = DecodeDateTime(t);
    // EXPECT_EQ fails when either side is NaN, so even the NaN input must give a comparable date.
    EXPECT_EQ(DateOf(t), EncodeDate(d.Year, d.Month, d.Day)) << std::hexfloat << t;
    // Garbage seconds included: a receiver's may exceed 59.
    for (const LocalDateTime c :
         {LocalDateTime{0, 0, 0, 13, 5, 9, 0}, LocalDateTime{0, 0, 0, 23, 59, 99, 999}}) {
      LocalDateTime at = d;
      at.Hour = c.Hour;
      at.Minute = c.Minute;
      at.Second = c.Second;
      at.Millisecond = c.Millisecond;
      EXPECT_EQ(AtTimeOfDay(t, c.Hour, c.Minute, c.Second, c.Millisecond), EncodeDateTime(at))
          << std::hexfloat << t;
    }
  }
}

}  // namespace
}  // namespace ordax
