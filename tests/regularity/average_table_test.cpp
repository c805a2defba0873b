#include "regularity/average_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "regularity/reg_texts.h"
#include "support/extended_near.h"

namespace ordax {
namespace {

// 50 km/h from the start, 45 from 3.45 km, 40 from 7.80 km: 248.4 s to the first
// change, 348 s more to the second.
AverageTable ThreeAverages() {
  AverageTable t;
  const RegRow rows[] = {{0, 5000}, {3450, 4500}, {7800, 4000}};
  EXPECT_TRUE(t.Assign(rows));
  return t;
}

TEST(AverageTable, IdealTimeAndDistanceAreInverseAtEveryStretch) {
  const AverageTable t = ThreeAverages();
  struct Case {
    Extended km, seconds;
    std::size_t row;
  } cases[] = {
      {0, 0, 0},
      {1, 72, 0},
      {3.45L, 248.4L, 1},      // exactly at a change: the new row is in force
      {5, 248.4L + 124, 1},    // 1.55 km at 45 km/h
      {7.8L, 596.4L, 2},       // 4.35 km at 45 km/h is 348 s
      {10, 596.4L + 198, 2},   // beyond the last row its average holds on
      {-0.1L, -7.2L, 0},       // short of the line, the first average going back
      {1e-9L, 1e-9L * 72, 0},  // the smallest step counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.km));
    EXPECT_EXT_NEAR(t.IdealTime(c.km), c.seconds, 1e-12L);
    EXPECT_EXT_NEAR(t.IdealDistance(c.seconds), c.km, 1e-15L);
    EXPECT_EQ(t.RowAt(c.km), c.row);
  }
}

// Ahead and behind, in seconds and in metres, agree in sign and in size: at 45
// km/h 2.4 s are 30 m.
TEST(AverageTable, AheadInSecondsAndInMetresAgree) {
  const AverageTable t = ThreeAverages();
  struct Case {
    Extended trip, elapsed, seconds, metres;
  } cases[] = {
      {5, 370, 2.4L, 30},          // ahead: the ideal car needs 372.4 s for 5 km
      {5, 372.4L, 0, 0},           // on time
      {5, 380, -7.6L, -95},        // behind
      {3.4L, 248.4L, -3.6L, -50},  // behind across a change: the 50 km/h row counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.elapsed));
    EXPECT_EXT_NEAR(t.IdealTime(c.trip) - c.elapsed, c.seconds, 1e-12L);
    EXPECT_EXT_NEAR((c.trip - t.IdealDistance(c.elapsed)) * 1000, c.metres, 1e-9L);
  }
}

TEST(AverageTable, WithoutRowsEveryFigureIsZero) {
  const AverageTable t;
  EXPECT_EQ(t.IdealTime(5), 0);
  EXPECT_EQ(t.IdealDistance(100), 0);
}

TEST(AverageTable, RowsAreReadRoundedAndRefusedWithTheirReason) {
  const std::vector<RegRow> one = {{0, 5000}};
  struct Case {
    std::vector<RegRow> before;
    const char *km, *kmh;
    RegRow want;         // when taken
    const char* reason;  // a part of the refusal, nullptr when taken
  } cases[] = {
      {{}, "0", "50", {0, 5000}, nullptr},
      {{}, " 0.00 ", "49.99", {0, 4999}, nullptr},
      {one, "3.4505", "45.005", {3451, 4501}, nullptr},  // to the metre, to 0.01 km/h
      {{}, "0.5", "50", {}, "最初の行"},
      {{}, "0", "0", {}, "0より大きく"},
      {{}, "0", "-5", {}, "0より大きく"},
      {{}, "0", "", {}, "数値ではありません"},
      {{}, "x", "50", {}, "数値ではありません"},
      {{}, "1e3", "50", {}, "数値ではありません"},
      {one, "0", "40", {}, "前の行より大きく"},
      {one, "-1", "40", {}, "0.00から"},
      {one, "10000", "40", {}, "9999.99km"},
      {one, "1", "1000", {}, "999.99km/h"},
      {one, "1", "nan", {}, "数値ではありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.km) + " " + c.kmh);
    RegRow got{-1, -1};
    const std::string refusal = AverageTable::ReadRow(c.before, c.km, c.kmh, got);
    if (c.reason == nullptr) {
      EXPECT_EQ(refusal, "");
      EXPECT_EQ(got, c.want);
    } else {
      EXPECT_NE(refusal.find(c.reason), std::string::npos) << refusal;
      EXPECT_EQ(got, (RegRow{-1, -1}));
    }
  }
  std::vector<RegRow> full;
  for (long long i = 0; i < 50; ++i) full.push_back({i * 100, 4000});
  RegRow row;
  EXPECT_NE(AverageTable::ReadRow(full, "99", "40", row).find("50行"), std::string::npos);
  AverageTable t;
  EXPECT_TRUE(t.Assign(full));
  full.push_back({9000, 4000});
  EXPECT_FALSE(t.Assign(full));
  EXPECT_EQ(t.Count(), 50u);
  const RegRow backwards[] = {{0, 4000}, {500, 4000}, {400, 4000}};
  EXPECT_FALSE(t.Assign(backwards));
  EXPECT_EQ(t.Count(), 50u);  // a bad table leaves the one held
}

TEST(RegTexts, FiguresRoundToTheTenthHalfUpOnTheirSize) {
  struct Case {
    Extended v;
    long long tenths;
    const char* text;
  } cases[] = {
      {0.25L, 3, "+0.3"},
      {-0.25L, -3, "-0.3"},
      {0.2499L, 2, "+0.2"},
      {0.04L, 0, "0.0"},
      {-0.04L, 0, "0.0"},
      {12.75L, 128, "+12.8"},
      {-1.0L, -10, "-1.0"},
      {std::numeric_limits<Extended>::quiet_NaN(), 0, "0.0"},
      {std::numeric_limits<Extended>::infinity(), 0, "0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.v));
    EXPECT_EQ(TenthsHalfUp(c.v), c.tenths);
    std::string text;
    AppendSignedTenths(text, TenthsHalfUp(c.v));
    EXPECT_EQ(text, c.text);
  }
  EXPECT_EQ(WholeHalfUp(17.5L), 18);
  EXPECT_EQ(WholeHalfUp(-17.5L), -18);
}

TEST(RegTexts, ZoneClocksCarryTheRoundedTenth) {
  struct Case {
    Extended seconds;
    const char* zone;
    const char* day;
  } cases[] = {
      {59.96L, "1:00.0", "00:01:00.0"},      {754.4L, "12:34.4", "00:12:34.4"},
      {3599.96L, "1:00:00.0", "01:00:00.0"}, {36000, "10:00:00.0", "10:00:00.0"},
      {-3, "0:00.0", "00:00:00.0"},
  };
  for (const Case& c : cases) {
    std::string zone;
    AppendZoneClock(zone, TenthsHalfUp(c.seconds));
    EXPECT_EQ(zone, c.zone);
    std::string day;
    AppendDayClock(day, TenthsHalfUp(c.seconds));
    EXPECT_EQ(day, c.day);
  }
}

TEST(RegTexts, RowsAreWrittenWithTheDecimalsTheyHave) {
  EXPECT_EQ(RegKmText({3450, 4500}), "3.45");
  EXPECT_EQ(RegKmText({3451, 4500}), "3.451");
  EXPECT_EQ(RegKmhText({3450, 4500}), "45.0");
  EXPECT_EQ(RegKmhText({3450, 4999}), "49.99");
}

}  // namespace
}  // namespace ordax
