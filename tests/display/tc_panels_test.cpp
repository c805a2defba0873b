/*
 * Checks the time control captions and colours that a refresh tick writes for a liaison, on its
 * own and during a stage. The tests put a liaison straight into the state, set a GPS time with
 * Fix, run Tick and read the view back. Fix has to come before Tick, since it supplies the time
 * and marks the fix as new; Refresh repeats the last time. State and view carry over between the
 * ticks of a test, and some checks rely on that.
 */
#include <gtest/gtest.h>

#include "display/tick_rig.h"
#include "engine/text.h"

namespace ordax {
namespace {

class TcPanelsTest : public test::TickRig {
 protected:
  // A liaison from hh:mm with a target of `target` seconds.
  void Liaison(int h, int m, int target, Extended dist = 0) {
    s_.TcStartHour = h;
    s_.TcStartMin = m;
    s_.TcStartTime = h * 3600.0L + m * 60.0L;
    s_.TcTime = target;
    s_.TcTimeHour = target / 3600;
    s_.TcTimeMin = target / 60 % 60;
    s_.TcDueTime = s_.TcStartTime + target;
    // Times are seconds of the day: 23:50 plus 1800 s is 87600, which wraps to 1200, so the TC is
    // due at 00:20.
    if (s_.TcDueTime > 86400) s_.TcDueTime -= 86400;
    s_.TcDueHour = static_cast<Integer>(s_.TcDueTime / 3600);
    s_.TcDueMin = static_cast<Integer>(s_.TcDueTime / 60) % 60;
    s_.TcDist = dist;
    // The target counts in hours here, so 12 in 1800 s gives 24; a target of 0 skips the division.
    s_.TcTrgAve = target > 0 ? dist / (target / 3600.0L) : 0;
  }
};

TEST_F(TcPanelsTest, TimeInHandWithItsColourEdges) {
  // The TC is due at 10:30:00. The 0.7 s of each fix is dropped, so 10:28:59.7 still shows 1:01.
  // Before the start the panel counts to the start instead: 9:59:00 gives +1:00.
  struct Case {
    int h, m, s;
    const char* text;
    Rgb color;
  } cases[] = {
      {10, 0, 0, "30:00 ", kYellow},     {10, 28, 59, "1:01 ", kYellow},
      {10, 29, 0, "1:00 ", kLightAqua},  // a minute or less in hand
      {10, 29, 10, "0:50 ", kLightAqua}, {10, 30, 0, "-0:00 ", kLime},
      {10, 30, 59, "-0:59 ", kLime},     {10, 31, 0, "-1:00 ", kOrange},
      {10, 44, 59, "-14:59 ", kOrange},  {10, 45, 0, "-15:00 ", kRed},
      {11, 30, 0, "1:00:00 ", kRed},  // an hour or more carries no sign
      {9, 59, 0, "+1:00 ", kWhite},      {8, 59, 59, "1:00:01 ", kWhite},
  };
  Liaison(10, 0, 1800);
  for (const Case& c : cases) {
    Fix(c.h, c.m, c.s, 0.7L);
    Tick();
    EXPECT_EQ(Caption("PanelToTcTm"), c.text) << c.h << ":" << c.m << ":" << c.s;
    EXPECT_EQ(Color("PanelToTcTm"), c.color) << c.h << ":" << c.m << ":" << c.s;
  }
  EXPECT_EQ(s_.TcElapsed, 0);  // the TC start is still ahead
  Fix(10, 29, 10, 0.7L);
  Tick();
  EXPECT_EQ(s_.TcElapsed, 1750);
  EXPECT_EQ(Caption("PanelTcSta"), "10:00");
  EXPECT_EQ(Caption("PanelTrgTm"), "00:30");
  EXPECT_EQ(Caption("PanelTrgTcIn"), "10:30");

  // Early by more than an hour.
  Liaison(10, 0, 7200);
  Fix(10, 30, 0);
  Tick();
  EXPECT_EQ(Caption("PanelToTcTm"), "1:30:00 ");
  EXPECT_EQ(Color("PanelToTcTm"), kYellow);
}

TEST_F(TcPanelsTest, TimeInHandAcrossMidnight) {
  struct Case {
    int startH, startM, target;
    int h, m, s;
    Extended frac;
    const char* text;
    Rgb color;
    Extended elapsed;
  } cases[] = {
      {0, 10, 1800, 23, 50, 0, 0, "+20:00 ", kWhite, 0},
      {23, 50, 1800, 0, 10, 0, 0, "10:00 ", kYellow, 1200},
      {23, 50, 1800, 0, 10, 0, 0.5L, "9:59 ", kYellow, 1200.5L},  // keeps the fraction
      {23, 50, 0, 0, 10, 0, 0.5L, "-20:00 ", kRed, 0},
  };
  // Row one is 20 min before a start on the next day. In rows two and three the start was 1200 s
  // ago and the TC is due at 00:20. With no target the start itself is due, so 00:10 is 20 min
  // late.
  for (const Case& c : cases) {
    Liaison(c.startH, c.startM, c.target);
    Fix(c.h, c.m, c.s, c.frac);
    Tick();
    EXPECT_EQ(Caption("PanelToTcTm"), c.text) << c.startH << " " << c.target;
    EXPECT_EQ(Color("PanelToTcTm"), c.color) << c.startH << " " << c.target;
    EXPECT_EQ(s_.TcElapsed, c.elapsed) << c.startH << " " << c.target;
  }
  // Without a target the due time shows the TC start.
  EXPECT_EQ(Caption("PanelTrgTm"), "");
  EXPECT_EQ(Caption("PanelTrgTcIn"), "23:50");
}

TEST_F(TcPanelsTest, AveragesAndMinutesToSpare) {
  struct Case {
    Extended dist, trip;
    int h, m;
    const char* toTc;
    const char* curAve;
    const char* needed;
    const char* rest;
  } cases[] = {
      {12, 3, 10, 6, "9.00 ", "30.0", "22.5", "6"},
      {15.25L, 3, 10, 6, "12.25 ", "30.0", "30.6", "0"},  // -0.5 min shows 0, not -0
      {15.6L, 3, 10, 6, "12.60 ", "30.0", "31.5", "-1"},
      {14.8L, 3, 10, 6, "11.80 ", "30.0", "29.5", "0"},
      {12, 0, 10, 6, "12.00 ", "0.0", "30.0", ""},  // no average to go on yet
      {12, 3, 10, 0, "9.00 ", "", "18.0", ""},      // nothing elapsed
      {12, 3, 10, 31, "9.00 ", "5.8", "", ""},      // target time used up
      {12, 12.5L, 10, 6, "", "125.0", "", ""},      // beyond the target distance
  };
  // Row one: 3 in 360 s averages 30.0. The 9 left need 22.5 over the remaining 24 min, and take 18
  // min at 30.0, so 6 are to spare. In row two 12.25 takes 24.5 min, half a minute too long.
  for (const Case& c : cases) {
    Liaison(10, 0, 1800, c.dist);
    s_.TcTrip = c.trip;
    Fix(c.h, c.m, 0);
    Tick();
    EXPECT_EQ(Caption("PanelTrgDist"), Format("%.2f ", {c.dist})) << c.dist << " " << c.trip;
    EXPECT_EQ(Caption("LabelTrgAve"), Format("%.1f", {s_.TcTrgAve}));
    EXPECT_EQ(Caption("PanelTcTrip"), Format("%.2f ", {c.trip}));
    EXPECT_EQ(Caption("PanelDistToTc"), c.toTc) << c.dist << " " << c.trip;
    EXPECT_EQ(Caption("LabelCurAve"), c.curAve) << c.dist << " " << c.trip;
    EXPECT_EQ(Caption("LabelTrgAveToTc"), c.needed) << c.dist << " " << c.trip;
    EXPECT_EQ(Caption("LabelRestMin"), c.rest) << c.dist << " " << c.trip;
  }
  // No target distance: only the distance since the TC start.
  Liaison(10, 0, 1800, 0);
  s_.TcTrip = 4.5678L;
  // The time is still 10:06:00 from the last row, which filled LabelCurAve with 125.0, so this
  // tick has to clear old captions.
  Refresh();
  for (const char* name : {"PanelTrgDist", "PanelDistToTc", "LabelTrgAve", "LabelCurAve",
                           "LabelTrgAveToTc", "LabelRestMin"}) {
    EXPECT_EQ(Caption(name), "") << name;
  }
  // Cut off, not rounded, which would give 4.57.
  EXPECT_EQ(Caption("PanelTcTrip"), "4.56 ");
}

TEST_F(TcPanelsTest, JrcStageShowsOnlyTargetTimeAndDistance) {
  Liaison(10, 0, 1800, 12);
  s_.TcTrip = 3;
  Fix(10, 6, 0);
  Tick();
  // The later check that the stage leaves this value alone only means something if it is 360 by
  // now.
  ASSERT_EQ(s_.TcElapsed, 360);
  s_.SsPhase = 1;
  s_.TcTrgAve = 99;  // the reduced display computes its own
  Fix(10, 20, 0);
  Tick();
  EXPECT_EQ(s_.TcElapsed, 360);  // left as it was
  for (const char* name : {"PanelTcSta", "PanelTrgTcIn", "PanelToTcTm", "PanelTcTrip",
                           "PanelDistToTc", "LabelCurAve", "LabelTrgAveToTc", "LabelRestMin"}) {
    EXPECT_EQ(Caption(name), "") << name;
  }
  EXPECT_EQ(Caption("PanelTrgTm"), "00:30");
  EXPECT_EQ(Caption("PanelTrgDist"), "12.00 ");
  EXPECT_EQ(Caption("LabelTrgAve"), "24.0");

  // FIA shows the section in full through the stage.
  s_.FiaRules = true;
  s_.SsPhase = 2;
  // The time is still 10:20:00, so 10 min remain and the elapsed time moves on to 1200 s.
  Refresh();
  EXPECT_EQ(Caption("PanelTcSta"), "10:00");
  EXPECT_EQ(Caption("PanelToTcTm"), "10:00 ");
  EXPECT_EQ(s_.TcElapsed, 1200);
}

}  // namespace
}  // namespace ordax
