/*
 * Feeds RMC sentences to the sentence processor and checks how the distance between successive
 * fixes reaches the trip meters. Many tests use the fixture's shared state. Those that vary
 * direction, stage phase or time zone build a new RallyState and processor per case, so no
 * distance carries over. A first fix has nothing to measure from, so n fixes give n - 1 steps. The
 * last test drives the direction buttons alone.
 */
#include <gtest/gtest.h>

#include "engine/count_direction.h"
#include "engine_fixture.h"
#include "support/extended_near.h"

namespace ordax {
namespace {

using testing::EngineTest;
using testing::KmToLatDeg;

TEST_F(EngineTest, StepDistanceIsTheFlatEarthStepInExtendedPrecision) {
  FixAt(36000, 49.0L, 10.0L);
  FixAt(36001, 49.001L, 10.0L);
  // 0.001 degree on a sphere of 6367444.5 m radius is 6367444.5 * 0.001 * pi / 180 = 111.1329 m,
  // and StepDist is in kilometres.
  EXPECT_EXT_NEAR(state.StepDist, 0.1111329L, 5e-8L);
  EXPECT_EXT_NEAR(state.StepDLat, 0.001L, 1e-12L);
  EXPECT_EQ(state.StepDLon, 0);

  // A degree of longitude at 60 degrees north is half the equator's.
  RallyState s;
  s.TimeZoneBias = 0;
  ManualClock c(1);
  NullRecorder rec;
  SentenceProcessor p(s, c, rec, "https://m");
  p.ProcessSentence(testing::Rmc(100, 60.0L, 10.0L));
  p.ProcessSentence(testing::Rmc(101, 60.0L, 10.001L));
  const long double equator = 6367444.5L * 0.001L * 3.1415926535897932385L / 180 / 1000;
  EXPECT_EXT_NEAR(s.StepDist, equator / 2, 1e-9L);
}

TEST_F(EngineTest, FirstValidFixAndFixesOnTheZeroLinesGiveNoStep) {
  FixAt(36000, 35.1, 136.1, 30, 90, "V");  // first RMC: geometry from an invalid fix
  FixAt(36001, 35.1, 136.1);               // first valid fix with FixLat still 0
  EXPECT_EQ(state.StepDist, 0);
  EXPECT_EQ(state.TotalTrip1, 0);
  FixAt(36002, 35.101, 136.1);
  EXPECT_EXT_NEAR(state.StepDist, 0.1111329L, 5e-8L);
}

TEST_F(EngineTest, CountDirectionDecidesWhichWayTheMetersMove) {
  // Steps are given in kilometres and turned into degrees of latitude, so the expected totals are
  // round numbers.
  const long double step = KmToLatDeg(0.1L);
  struct Case {
    Integer dir;
    long double sign;
  } cases[] = {{1, 1}, {0, 0}, {-1, -1}};
  for (const Case& c : cases) {
    RallyState s;
    s.TimeZoneBias = 0;
    s.CountDir = c.dir;
    s.ReccOn = 1;
    ManualClock clk(1);
    NullRecorder rec;
    SentenceProcessor p(s, clk, rec, "https://m");
    for (int i = 0; i < 4; ++i) p.ProcessSentence(testing::Rmc(100 + i, 35 + step * i, 136));
    // Four fixes make three steps of 0.1 km. TotalTrip1 and TotalTrip2 count them upwards in each
    // direction, while the other meters take the sign of CountDir and stand still at 0.
    const long double km = 0.3L;
    EXPECT_EXT_NEAR(s.TotalTrip1, km, 1e-9L) << c.dir;
    EXPECT_EXT_NEAR(s.TotalTrip2, km, 1e-9L) << c.dir;
    EXPECT_EXT_NEAR(s.TcTrip, c.sign * km, 1e-9L) << c.dir;
    EXPECT_EXT_NEAR(s.MapTrip, c.sign * km, 1e-9L) << c.dir;
    EXPECT_EXT_NEAR(s.Trip, c.sign * km, 1e-9L) << c.dir;  // negative trip is never wrapped
    EXPECT_EXT_NEAR(s.ReccTrip, c.sign * km, 1e-9L) << c.dir;
    EXPECT_EQ(s.SsTrip, 0) << c.dir;
  }
}

TEST_F(EngineTest, StagePhaseAndRulesDecideTheStageAndTcTrips) {
  struct Case {
    Integer phase;
    bool fia;
    // Three fixes make 0.2 km. Phase 1 holds both meters, phase 2 moves SsTrip, and TcTrip runs on
    // in phase 2 under FIA rules alone.
    long double ss, tc;
  } cases[] = {
      {0, false, 0, 0.2L}, {1, false, 0, 0}, {2, false, 0.2L, 0},
      {0, true, 0, 0.2L},  {1, true, 0, 0},  {2, true, 0.2L, 0.2L},
  };
  const long double step = KmToLatDeg(0.1L);
  for (const Case& c : cases) {
    RallyState s;
    s.TimeZoneBias = 0;
    s.SsPhase = c.phase;
    s.FiaRules = c.fia;
    ManualClock clk(1);
    NullRecorder rec;
    SentenceProcessor p(s, clk, rec, "https://m");
    for (int i = 0; i < 3; ++i) p.ProcessSentence(testing::Rmc(100 + i, 35 + step * i, 136));
    EXPECT_EXT_NEAR(s.SsTrip, c.ss, 1e-9L) << c.phase << c.fia;
    EXPECT_EXT_NEAR(s.TcTrip, c.tc, 1e-9L) << c.phase << c.fia;
  }
}

TEST_F(EngineTest, TripWrapsAboveHundredOnTheUpperSideOnly) {
  FixAt(36000, 35, 136);
  state.Trip = 99.99L;
  FixAt(36001, 35 + KmToLatDeg(0.02L), 136);
  // 99.99 + 0.02 = 100.01, which wraps to 0.01.
  EXPECT_EXT_NEAR(state.Trip, 0.01L, 1e-9L);
  state.Trip = 100;
  FixAt(36002, 35 + KmToLatDeg(0.02L), 136);  // no movement: 100 is not above 100
  EXPECT_EQ(state.Trip, 100);
}

TEST_F(EngineTest, SimulateAddsTwoAndAHalfMetresPerRmcWithoutAFix) {
  state.CheckBoxTest = true;
  for (int i = 0; i < 5; ++i) FixAt(36000 + i, 0, 0, 0, 0, "V");
  // Five sentences count as four steps, because the first adds nothing: 4 * 0.0025 km = 10 m.
  EXPECT_EXT_NEAR(state.TotalTrip1, 4 * 0.0025L, 1e-15L);
  EXPECT_EXT_NEAR(state.TcTrip, 4 * 0.0025L, 1e-15L);
  EXPECT_EQ(state.StepDist, 0.0025L);
}

TEST_F(EngineTest, StandingStillWithDriftAddsDistanceButNotRecentPositions) {
  FixAt(36000, 35, 136, 0.5);
  // The latitude swings 1 m out, back and out again, so three steps add about 3 m, just over the
  // 2.5 m checked below.
  for (int i = 1; i <= 3; ++i) FixAt(36000 + i, 35 + KmToLatDeg(0.001L) * (i % 2), 136, 0.5);
  EXPECT_GT(state.TotalTrip1, 0.0025L);
  EXPECT_EQ(state.RecentPosCount, 0);
  FixAt(36004, 35.001, 136, 10);
  EXPECT_EQ(state.RecentPosCount, 1);
  EXPECT_EQ(state.RecentPosIndex, 1);
  EXPECT_EXT_NEAR(state.RecentPos[0].Lat, 35.001L, 1e-9L);
}

TEST_F(EngineTest, RecentPositionRingWrapsAt512) {
  FixAt(0, 35, 136);
  for (int i = 1; i <= 600; ++i) FixAt(i, 35 + 0.0001L * i, 136, 20);
  EXPECT_EQ(state.RecentPosCount, 512);
  // The fix at i = 0 is not stored, so 600 entries were written. The next slot is 600 - 512 = 88
  // and the newest entry sits in slot 87, with latitude 35 + 0.06.
  EXPECT_EQ(state.RecentPosIndex, 600 % 512);
  EXPECT_EXT_NEAR(state.RecentPos[(600 - 1) % 512].Lat, 35.06L, 1e-9L);
}

TEST(DirectionButtons, PressingTheCurrentDirectionDoesNothing) {
  RallyState s;
  DirectionButtons b;
  // A click returns whether it changed the direction. A fresh state already counts up, so Plus is
  // refused.
  EXPECT_FALSE(SpeedButtonPlusClick(FixGuard(s), b));
  EXPECT_TRUE(SpeedButtonNeutralClick(FixGuard(s), b));
  EXPECT_EQ(s.CountDir, 0);
  EXPECT_EQ(b.Down, 0);
  EXPECT_TRUE(b.NeutralCaptionRed);
  EXPECT_FALSE(SpeedButtonNeutralClick(FixGuard(s), b));
  EXPECT_TRUE(SpeedButtonMinusClick(FixGuard(s), b));
  EXPECT_EQ(s.CountDir, -1);
  EXPECT_EQ(b.Down, -1);
  EXPECT_FALSE(b.NeutralCaptionRed);
  EXPECT_TRUE(SpeedButtonPlusClick(FixGuard(s), b));
  EXPECT_EQ(s.CountDir, 1);
}

}  // namespace
}  // namespace ordax
