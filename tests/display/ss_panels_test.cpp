/*
 * Checks the special-stage panels through the stage's phases: 0 idle or finished, 1 armed and
 * counting down, 2 running. The fixture puts the shared state `s_` into a phase, Fix sets the GPS
 * time, and a tick turns both into captions and derived figures such as SsTime and SsAve. The
 * AutoStart tests cover the step from 1 to 2, which the tick makes itself and which also resets
 * trips and logs an event. One plain test checks the percentage arithmetic without a tick.
 */
#include "display/ss_panels.h"

#include <gtest/gtest.h>

#include <limits>

#include "display/tick_rig.h"

namespace ordax {
namespace {

class SsPanelsTest : public test::TickRig {
 protected:
  void Arm(int h, int m, Extended dist) {
    s_.SsPhase = 1;
    s_.SsStartHour = h;
    s_.SsStartMin = m;
    s_.SsStartTime = h * 3600.0L + m * 60.0L;
    s_.SsDist = dist;
  }
  // Enters phase 2 directly, so none of the automatic start's resets run and a test can choose its
  // own trip values.
  void Run(int h, int m, Extended dist) {
    Arm(h, m, dist);
    s_.SsPhase = 2;
  }
  // Comparisons with this list go by position, so a name added or moved here shifts the expected
  // values in each test that uses it.
  std::vector<std::string> Panels() {
    std::vector<std::string> out;
    for (const char* name :
         {"PanelSSsta", "PanelSSfin", "PanelSStm", "PanelSSdist", "PanelSStrip", "PanelDistToFin",
          "LabelFromSsSta", "LabelToSSfin", "PanelSSave", "PanelSSmaxSpd"}) {
      out.push_back(Caption(name));
    }
    return out;
  }
};

TEST_F(SsPanelsTest, ArmedStageCountsDownInWholeSecondsAcrossMidnight) {
  // The GPS second is cut before subtracting: at 9:59:30.97 the panel still shows 30.0, not 29.0.
  // A start earlier in the day than the clock gets a day added: 0 - 86370 + 86400 = 30.
  struct Case {
    int startH, startM;
    int h, m, s;
    Extended frac;
    const char* text;
  } cases[] = {
      {10, 0, 9, 54, 57, 0, "5:03.0 "},
      {10, 0, 9, 59, 30, 0.97L, "30.0 "},  // fraction cut, tenths always 0
      {0, 0, 23, 59, 30, 0, "30.0 "},      // start after midnight
      {0, 0, 23, 0, 0, 0, "1:00:00.0 "},
      {12, 30, 10, 29, 59, 0.5L, "2:00:01.0 "},
  };
  for (const Case& c : cases) {
    Arm(c.startH, c.startM, 0);
    Fix(c.h, c.m, c.s, c.frac);
    Tick();
    EXPECT_EQ(Caption("PanelSStm"), c.text) << c.h << ":" << c.m << ":" << c.s;
    EXPECT_EQ(s_.SsPhase, 1);
  }
  // Without a stage distance the distance column is blank.
  EXPECT_EQ(Panels(), (std::vector<std::string>{"12:30:00", "", "2:00:01.0 ", "", "0.00 ", "", "",
                                                "", "", ""}));
  // The clock still stands at 10:29:59.5 from the last case, so the countdown stays and only the
  // distance columns change.
  Arm(12, 30, 7.5L);
  Refresh();
  EXPECT_EQ(Panels(), (std::vector<std::string>{"12:30:00", "", "2:00:01.0 ", "7.50 ", "0.00 ",
                                                "7.50 ", "0%", "100%", "", ""}));
}

TEST_F(SsPanelsTest, RunningStageKeepsTimeAndAverageWithTenthsCapped) {
  // Only the caption is cut to tenths; SsTime keeps the full 59.96. Past midnight the elapsed time
  // is 30 - 36000 + 86400 = 50430 s.
  struct Case {
    int h, m, s;
    Extended frac;
    const char* text;
    Extended ssTime;
  } cases[] = {
      {11, 2, 3, 0.4L, "1:02:03.4 ", 3723.4L},
      {10, 0, 59, 0.96L, "0:59.9 ", 59.96L},  // .96 shows .9; no carry into the seconds
      {10, 5, 3, 0, "5:03.0 ", 303},
      {10, 0, 0, 0, "0.0 ", 0},
      {0, 0, 30, 0, "14:00:30.0 ", 50430},  // past midnight: one day added
  };
  for (const Case& c : cases) {
    Run(10, 0, 0);
    s_.SsTrip = 2.5L;
    Fix(c.h, c.m, c.s, c.frac);
    Tick();
    EXPECT_EQ(Caption("PanelSStm"), c.text);
    EXPECT_NEAR(static_cast<double>(s_.SsTime), static_cast<double>(c.ssTime), 1e-9);
    // Kilometres over hours: 2.5 km in 303 s is about 29.7 km/h. At zero elapsed time the average
    // must be 0 instead of a division by zero.
    const Extended ave = s_.SsTime > 0 ? 2.5L / (s_.SsTime / 3600) : 0;
    EXPECT_EQ(s_.SsAve, ave);
  }
}

TEST_F(SsPanelsTest, DistanceToFinishAndPercentages) {
  // The remaining distance behaves as if the trip were first cut to hundredths: 4.567 counts as
  // 4.56, leaving 5.44, not 5.43. The percentage uses the uncut trip, so 0.996 of 1 already reads
  // 100% with 0.01 still to go. The two percentages add up to 100.
  struct Case {
    Extended trip, dist;
    const char* toFin;
    const char* done;
    const char* toGo;
  } cases[] = {
      {4.567L, 10, "5.44 ", "46%", "54%"},
      {2.9L, 10, "7.10 ", "29%", "71%"},  // 0.29 of the way is 29 %, not 28 %
      {5.3L, 10, "4.70 ", "53%", "47%"},
      {0.0049L, 1, "1.00 ", "0%", "100%"},
      {0.996L, 1, "0.01 ", "100%", "0%"},
      {12.3L, 10, "0.00 ", "100%", "0%"},          // beyond the distance
      {1e4000L, 1e-4000L, "0.00 ", "100%", "0%"},  // a ratio beyond any number
  };
  for (const Case& c : cases) {
    Run(10, 0, c.dist);
    s_.SsTrip = c.trip;
    s_.SsMaxSpd = 131.26L;
    Fix(10, 6, 0);
    Tick();
    EXPECT_EQ(Caption("PanelDistToFin"), c.toFin) << c.trip;
    EXPECT_EQ(Caption("LabelFromSsSta"), c.done) << c.trip;
    EXPECT_EQ(Caption("LabelToSSfin"), c.toGo) << c.trip;
  }
  // Speeds are rounded to tenths, unlike times and trips, which are cut.
  EXPECT_EQ(Caption("PanelSSmaxSpd"), "131.3 ");
  EXPECT_EQ(Caption("PanelSSfin"), "");
  EXPECT_EQ(Caption("PanelSSsta"), "10:00:00");
}

TEST_F(SsPanelsTest, FinishedStageShowsItsFiguresUntilTheNextIsArmed) {
  s_.SsPhase = 0;
  Fix(11, 0, 0);
  Tick();
  EXPECT_EQ(Panels(), std::vector<std::string>(10, ""));
  s_.SsStartHour = 9;
  s_.SsStartMin = 40;
  // 34800 s is 9:40:00, so adding 229.8 s gives the finish at 09:43:49.8. With the phase still 0,
  // these figures alone turn the blank panels into a finished stage.
  s_.SsTime = 229.8L;
  s_.SsFinTime = 34800 + 229.8L;
  s_.SsDist = 5.6L;
  s_.SsTrip = 5.6349L;
  s_.SsAve = 88.28L;
  s_.SsMaxSpd = 120.04L;
  Refresh();
  EXPECT_EQ(Panels(), (std::vector<std::string>{"09:40:00", "09:43:49.8", "3:49.8 ", "5.60 ",
                                                "5.63 ", "", "", "", "88.3 ", "120.0 "}));
  s_.SsTime = 3723.96L;
  s_.SsDist = 0;
  Refresh();
  EXPECT_EQ(Caption("PanelSStm"), "1:02:03.9 ");
  EXPECT_EQ(Caption("PanelSSdist"), "");
}

// 0.29 has no exact binary form, so a product a hair below 29 would become 28 if cut. Ratios above
// 1 stop at 100, and a NaN ratio gives 0 instead of an undefined conversion.
TEST(SsPercent, RoundsTheRatioAsAWholeNumber) {
  EXPECT_EQ(SsPanels::PercentDone(0.29L, 1), 29);
  EXPECT_EQ(SsPanels::PercentDone(0.59L, 1), 59);
  EXPECT_EQ(SsPanels::PercentDone(0.2851L, 1), 29);  // rounded half up
  EXPECT_EQ(SsPanels::PercentDone(0.2849L, 1), 28);
  EXPECT_EQ(SsPanels::PercentDone(3, 1), 100);
  EXPECT_EQ(SsPanels::PercentDone(std::numeric_limits<Extended>::quiet_NaN(), 1), 0);
}

// The automatic start, checked in every tick.
class AutoStartTest : public SsPanelsTest {};

TEST_F(AutoStartTest, StartsAtTheFirstTickOfTheStartMinute) {
  Arm(0, 0, 5.6L);
  s_.GpsLat = 35.25L;
  s_.GpsLon = 137.125L;
  s_.GpsAlt = 268.24L;
  s_.SsTrip = 0.3L;
  s_.MapTrip = 1.2L;
  s_.TcTrip = 3.4L;
  s_.PathCount = 17;
  Fix(23, 59, 59, 0.8L);
  Tick();
  EXPECT_EQ(s_.SsPhase, 1);
  Fix(0, 0, 0, 0.2L);
  s_.FixValid = false;  // neither the fix status...
  s_.NewFix = false;    // ...nor a page refresh enters it
  s_.GpsConnected = false;
  // The quarter second differs from the fix's 0.2, so the check on SampledAt shows that the path
  // point is stamped from this clock and not from GPS time.
  clock_.Set(EncodeDateTime({2024, 5, 19, 0, 0, 0, 250}));
  Tick();
  EXPECT_EQ(s_.SsPhase, 2);
  EXPECT_EQ(s_.SsTrip, 0);
  EXPECT_EQ(s_.MapTrip, 0);
  EXPECT_EQ(s_.TcTrip, 3.4L);  // jrc keeps the TC trip
  EXPECT_EQ(s_.SsStartLat, 35.25L);
  EXPECT_EQ(s_.SsStartLon, 137.125L);
  EXPECT_EQ(s_.PathCount, 1);  // emptied, then its first point
  ASSERT_EQ(rec_.SampledAt.size(), 1u);
  EXPECT_EQ(rec_.SampledAt[0], EncodeDateTime({2024, 5, 19, 0, 0, 0, 250}));
  EXPECT_EQ(rec_.Events, std::vector<std::string>{"<<SS STA>>|00:00:00 (268.2m)||SS SAT"});
  EXPECT_EQ(rec_.LastLat, 35.25L);
  // The GPS time is still inside the start minute, so this tick would clear the trips and log
  // again if the start did not also depend on phase 1.
  Tick();
  EXPECT_EQ(rec_.Events.size(), 1u);  // once
}

// Armed for 10:30, the stage starts in that minute of the GPS clock and in no
// other: not the minute before, not the same minute of another hour, and not
// late once the minute has passed.
TEST_F(AutoStartTest, StartsInItsOwnMinuteOnly) {
  struct Case {
    int h, m, sec;
    Extended frac;
    bool starts;
  } cases[] = {
      {10, 29, 59, 0.8L, false}, {9, 30, 0, 0, false},  {11, 30, 0, 0, false},
      {22, 30, 0, 0, false},     {10, 31, 0, 0, false}, {10, 30, 0, 0, true},
      {10, 30, 59, 0.9L, true},
  };
  for (const Case& c : cases) {
    // Arming again matters because a case that starts leaves the phase at 2, from which the next
    // case could not start.
    Arm(10, 30, 5.6L);
    rec_.Events.clear();
    Fix(c.h, c.m, c.sec, c.frac);
    Tick();
    EXPECT_EQ(s_.SsPhase, c.starts ? 2 : 1) << c.h << ":" << c.m << ":" << c.sec;
    EXPECT_EQ(rec_.Events.size(), c.starts ? 1u : 0u) << c.h << ":" << c.m << ":" << c.sec;
  }
}

TEST_F(AutoStartTest, StgPanelsAreSetAtOnceEvenWithoutAPageRefresh) {
  Arm(10, 0, 5.6L);
  s_.SsMaxSpd = 99;
  // This tick leaves the countdown on the panel, so the 0.0 expected below must have been written
  // by the start itself.
  Fix(9, 59, 58);
  Tick();
  Fix(10, 0, 0, 0.4L);
  s_.NewFix = false;
  s_.GpsConnected = true;
  Tick();
  EXPECT_EQ(Panels(), (std::vector<std::string>{"10:00:00", "", "0.0 ", "5.60 ", "0.00 ", "5.60 ",
                                                "0%", "100%", "", ""}));
  EXPECT_EQ(s_.SsTime, 0);  // no refresh yet
  Refresh();
  // A running time above zero shows its minutes, hence 0:00.4, while exactly zero is written as
  // 0.0.
  EXPECT_EQ(Caption("PanelSStm"), "0:00.4 ");
  EXPECT_EQ(Caption("PanelSSmaxSpd"), "99.0 ");
}

TEST_F(AutoStartTest, FiaClearsTheTcTripAndTheStartCountsUp) {
  // The direction before the start runs through -1, 0 and 1, with the buttons set to match; from
  // each of them state and buttons must end at 1. The TC trip is cleared under FIA rules only.
  struct Case {
    bool fia;
    Integer dir;
    Extended tcTripAfter;
  } cases[] = {{false, -1, 3.4L}, {true, 0, 0}, {true, 1, 0}};
  for (const Case& c : cases) {
    Arm(10, 0, 0);
    s_.FiaRules = c.fia;
    s_.CountDir = c.dir;
    buttons_.Down = c.dir;
    buttons_.NeutralCaptionRed = c.dir == 0;
    s_.TcTrip = 3.4L;
    Fix(10, 0, 1);
    Tick(kPageRecc);
    EXPECT_EQ(s_.SsPhase, 2);
    EXPECT_EQ(s_.TcTrip, c.tcTripAfter);
    EXPECT_EQ(s_.CountDir, 1);
    EXPECT_EQ(buttons_.Down, 1);
  }
  // Off the Stg page nothing is written at once.
  EXPECT_EQ(Caption("PanelSStm"), "0:00:00.0 ");
}

}  // namespace
}  // namespace ordax
