/*
 * Checks the number rules behind the captions: splitting seconds into clock parts, the six-decimal
 * K text and the cutting of distances. The clock and distance tables also feed in NaN and
 * infinity, which must come out as zero.
 */
#include "engine/display_rules.h"

#include <gtest/gtest.h>

#include <limits>

#include "display/panel_text.h"

namespace ordax {
namespace {

constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

TEST(DisplayRules, ClockSplitTruncatesAndRoundsTenthsHalfToEven) {
  struct Case {
    Extended t;
    long long h, m, s, tenths;
  } cases[] = {
      {0, 0, 0, 0, 0},           {3723.4L, 1, 2, 3, 4}, {303, 0, 5, 3, 0},
      {59.96L, 0, 0, 59, 10},  // the 10 is for the caller to cap
      {0.25L, 0, 0, 0, 2},     // 2.5 to the even 2
      {0.75L, 0, 0, 0, 8},     // 7.5 to the even 8
      {86399.9L, 23, 59, 59, 9}, {kNaN, 0, 0, 0, 0},    {kInf, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const ClockSplit got = SplitClock(c.t);
    EXPECT_EQ(got.Hours, c.h) << c.t;
    EXPECT_EQ(got.Minutes, c.m) << c.t;
    EXPECT_EQ(got.Seconds, c.s) << c.t;
    EXPECT_EQ(got.Tenths, c.tenths) << c.t;
  }
}

TEST(DisplayRules, MapKCaptionHasSixDecimals) {
  EXPECT_EQ(MapKCaption(1.0L), "K=1.000000");
  // The digits after the sixth decimal are 49, so one rounding keeps 0.987654; rounding to seven
  // places first could carry it up to 0.987655.
  EXPECT_EQ(MapKCaption(0.98765449L), "K=0.987654");
}

TEST(DisplayRules, DistancesAreCutAfterRoundingToTheMetre) {
  // 1.2396 km is first rounded to 1.240, then cut to 1.24 and 1.2; cutting at once would give
  // 1.23. Negative values are cut toward zero: -1.2349 becomes -1.235, then -1.23.
  struct Case {
    Extended km;
    long long tens;      // TenMetreValue in hundredths of a km
    long long hundreds;  // HundredMetreValue in tenths of a km
  } cases[] =
      {
          {1.2349L, 123, 12},    {1.2351L, 123, 12},    {1.2396L, 124, 12},
          {12.3456L, 1234, 123}, {12.3949L, 1239, 123}, {12.3996L, 1240, 124},
          {-1.2349L, -123, -12}, {0.0049L, 0, 0},       {kNaN, 0, 0},
          {kInf, 0, 0},          {1e30L, 0, 0},  // beyond any meter: no integer overflow
      };
  for (const Case& c : cases) {
    EXPECT_EQ(TenMetreValue(c.km), static_cast<Extended>(c.tens) / 100) << c.km;
    EXPECT_EQ(HundredMetreValue(c.km), static_cast<Extended>(c.hundreds) / 10) << c.km;
  }
}

}  // namespace
}  // namespace ordax
