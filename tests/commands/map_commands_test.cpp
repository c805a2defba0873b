/*
 * Checks the button commands that take map points, reset the trip totals, start and finish a
 * reconnaissance run, and change the map range. Except for the range buttons, a click takes the
 * rig's context and returns whether it acted. An accepted mark, trip or finish sets a request flag
 * with the PC clock's time for later handling, plus a count of 10 that the flash table runs down.
 * Each test looks at the state fields, the visible controls or the log, and the refusals are
 * checked by comparing all scalar fields before and after.
 */
#include "commands/map_commands.h"

#include <gtest/gtest.h>

#include "command_rig.h"
#include "commands/recce_commands.h"

namespace ordax {
namespace {

using test::CommandRig;

TEST(MapMark, MapPointShowsTheIndicatorAndTheLastPressWins) {
  CommandRig rig;
  ASSERT_TRUE(SpeedButtonSsMapClick(rig.Ctx));
  EXPECT_TRUE(rig.State.MapRequest);
  EXPECT_EQ(rig.State.MapPanelCount, 10);
  EXPECT_TRUE(rig.Visible("PanelSSMapEvent"));
  // A Timestamp counts days, so 0.1 / 86400 is a tenth of a second, just enough to tell the second
  // press from the first.
  const Timestamp later = rig.PcClock.Now() + 0.1 / 86400;
  rig.PcClock.Set(later);
  ASSERT_TRUE(SpeedButtonSsMapClick(rig.Ctx));
  EXPECT_EQ(rig.State.MapPressTime, later);
}

TEST(MapMark, MarkHidesItsButtonUntilTheFlashEnds) {
  CommandRig rig;
  ASSERT_TRUE(SpeedButtonMarkClick(rig.Ctx));
  EXPECT_TRUE(rig.State.MarkRequest);
  EXPECT_EQ(rig.State.MarkPressTime, rig.PcClock.Now());
  EXPECT_EQ(rig.State.MarkButtonCount, 10);
  EXPECT_FALSE(rig.Visible("SpeedButtonMark"));
  // The check comes before each countdown, so the button must be hidden while the count goes from
  // 10 to 1, and only the tenth countdown brings it back.
  for (int tick = 0; tick < 10; ++tick) {
    EXPECT_FALSE(rig.Visible("SpeedButtonMark")) << tick;
    const FixGuard guard(rig.State);
    rig.flash.Write(rig.flash.CountDown(guard));
  }
  EXPECT_TRUE(rig.Visible("SpeedButtonMark"));
}

// Every button that needs the receiver, and the resets that do not.
TEST(MapMark, WithoutReceiverOnlyTheTotalTripResetsAct) {
  struct Case {
    const char* name;
    bool (*click)(CommandContext&);
    bool acts;
  } const cases[] = {
      {"SpeedButtonSsMap", SpeedButtonSsMapClick, false},
      {"SpeedButtonMark", SpeedButtonMarkClick, false},
      {"SpeedButtonReccMap", SpeedButtonReccMapClick, false},
      {"SpeedButtonTrip", SpeedButtonTripClick, false},
      {"SpeedButtonSsFin2", SpeedButtonSsFin2Click, false},
      {"SpeedButtonTrip1", SpeedButtonTrip1Click, true},
      {"SpeedButtonTrip2", SpeedButtonTrip2Click, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRig rig;
    rig.State.GpsConnected = false;
    // The finish button is also refused when no run is being recorded. With ReccOn set, the
    // missing receiver is the only reason left for its refusal.
    rig.State.ReccOn = 1;
    // The totals must not be zero, or a reset would change nothing and the check for a difference
    // would fail.
    rig.State.TotalTrip1 = 123.4L;
    rig.State.TotalTrip2 = 567.8L;
    const auto before = rig.Fields();
    EXPECT_EQ(c.click(rig.Ctx), c.acts);
    EXPECT_TRUE(rig.view.TakeChanged().empty());
    auto after = rig.Fields();
    if (c.acts) {
      EXPECT_NE(after, before);
      // Putting both totals back to their old text leaves the other fields to be compared, so a
      // reset that touched anything else would fail below. Which total each button clears is left
      // to the next test.
      after["TotalTrip1"] = before.at("TotalTrip1");
      after["TotalTrip2"] = before.at("TotalTrip2");
    }
    EXPECT_EQ(after, before);
  }
}

TEST(MapMark, EachResetClearsItsOwnTotal) {
  CommandRig rig;
  rig.State.TotalTrip1 = 11;
  rig.State.TotalTrip2 = 22;
  SpeedButtonTrip1Click(rig.Ctx);
  EXPECT_EQ(rig.State.TotalTrip1, 0);
  EXPECT_EQ(rig.State.TotalTrip2, 22);
  SpeedButtonTrip2Click(rig.Ctx);
  EXPECT_EQ(rig.State.TotalTrip2, 0);
}

TEST(Recce, StartRecordsTheFirstPointLogsAndStartsBothLegs) {
  CommandRig rig;
  RallyState& s = rig.State;
  rig.At(9, 39, 55);
  s.GpsLat = 35.30075L;
  s.GpsLon = 137.12711L;
  s.GpsAlt = 412.34L;
  // Leftovers of an earlier run: the start must clear the trip and begin the path again at index
  // 0, which leaves a count of 1 and not 100.
  s.ReccTrip = 7;
  s.PathCount = 99;
  ASSERT_TRUE(SpeedButtonSsSta2Click(rig.Ctx));
  EXPECT_EQ(s.ReccOn, 1);
  EXPECT_EQ(s.ReccTrip, 0);
  EXPECT_EQ(s.StageMapScale, 200);
  ASSERT_EQ(s.PathCount, 1);
  EXPECT_EQ(rig.Path->PathLat[0], s.GpsLat);
  EXPECT_EQ(rig.Path->PathLon[0], s.GpsLon);
  EXPECT_TRUE(s.TripRequest);
  EXPECT_TRUE(s.MapRequest);
  EXPECT_EQ(s.TripPressTime, rig.PcClock.Now());
  EXPECT_EQ(s.MapPressTime, rig.PcClock.Now());
  for (const char* button : {"SpeedButtonSsSta2", "SpeedButtonTrip", "SpeedButtonReccMap"}) {
    EXPECT_FALSE(rig.Visible(button)) << button;
  }
  EXPECT_FALSE(rig.Visible("PanelSSMapEvent"));  // the Stg page's indicator stays
  EXPECT_EQ(s.ReccStaButtonCount, 10);
  EXPECT_EQ(s.TripButtonCount, 10);
  EXPECT_EQ(s.MapPanelCount, 10);
  const std::vector<std::string> lines = rig.Log.Lines();
  // The size is asserted first because the lines are then read by index. The altitude 412.34 is
  // logged with one decimal, as 412.3.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "<<RECC STA>>");
  EXPECT_EQ(lines[1], "09:39:55 (412.3m)");
  EXPECT_NE(lines[2].find("RECC SAT"), std::string::npos) << lines[2];
}

// Each row breaks just one condition for a start, so each is shown to be enough for a refusal.
TEST(Recce, StartRefusedSetsOnlyTheMapRange) {
  struct Case {
    const char* what;
    bool connected;
    Integer phase, recc;
  } const cases[] = {
      {"stage armed", true, 1, 0},
      {"stage running", true, 2, 0},
      {"already recording", true, 0, 1},
      {"no receiver", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandRig rig;
    rig.State.GpsConnected = c.connected;
    rig.State.SsPhase = c.phase;
    rig.State.ReccOn = c.recc;
    rig.State.StageMapScale = 1000;
    auto before = rig.Fields();
    EXPECT_FALSE(SpeedButtonSsSta2Click(rig.Ctx));
    // The range is set before the conditions are tested, so it goes from 1000 to 200 even on a
    // refusal. The expected fields are the old ones with that single text replaced.
    before["StageMapScale"] = "200";
    EXPECT_EQ(rig.Fields(), before);
    EXPECT_TRUE(rig.view.TakeChanged().empty());
    EXPECT_TRUE(rig.Log.Empty());
  }
}

TEST(Recce, FinishOnlyWhileRecordingHidesItsButtonAndTakesAMapPoint) {
  CommandRig rig;
  // Starts from 200 because an accepted finish sets 500; a refused one that still changed the
  // range would show.
  rig.State.StageMapScale = 200;
  const auto before = rig.Fields();
  EXPECT_FALSE(SpeedButtonSsFin2Click(rig.Ctx));
  EXPECT_EQ(rig.Fields(), before);  // the map range too

  rig.State.ReccOn = 1;
  ASSERT_TRUE(SpeedButtonSsFin2Click(rig.Ctx));
  EXPECT_EQ(rig.State.StageMapScale, 500);
  EXPECT_TRUE(rig.State.ReccFinRequest);
  EXPECT_EQ(rig.State.ReccFinPressTime, rig.PcClock.Now());
  EXPECT_EQ(rig.State.ReccFinButtonCount, 10);
  EXPECT_FALSE(rig.Visible("SpeedButtonSsFin2"));
  EXPECT_TRUE(rig.State.MapRequest);
  EXPECT_FALSE(rig.Visible("SpeedButtonReccMap"));
  EXPECT_EQ(rig.State.ReccOn, 1);  // the next fix ends the run
}

// Both map buttons set MapRequest, but this one hides itself, where SpeedButtonSsMapClick shows
// PanelSSMapEvent. A map point alone must not ask for a trip as well.
TEST(Recce, MapPointAndTripHideTheirButtons) {
  CommandRig rig;
  ASSERT_TRUE(SpeedButtonReccMapClick(rig.Ctx));
  EXPECT_TRUE(rig.State.MapRequest);
  EXPECT_FALSE(rig.Visible("SpeedButtonReccMap"));
  EXPECT_FALSE(rig.Visible("PanelSSMapEvent"));
  EXPECT_FALSE(rig.State.TripRequest);
  ASSERT_TRUE(SpeedButtonTripClick(rig.Ctx));
  EXPECT_TRUE(rig.State.TripRequest);
  EXPECT_EQ(rig.State.TripButtonCount, 10);
  EXPECT_FALSE(rig.Visible("SpeedButtonTrip"));
}

TEST(MapRange, WWidensAndZNarrowsOneStepBetweenTheThreeRanges) {
  struct Case {
    Extended From, AfterW, AfterZ;
  };
  const Case cases[] = {
      {200, 500, 200},
      {500, 1000, 200},
      {1000, 1000, 500},
      // A range that is none of the three stays.
      {300, 300, 300},
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    RallyState s;
    s.StageMapScale = c.From;
    {
      // The block ends this guard before the next one is made on the same state.
      FixGuard g(s);
      SpeedButtonWClick(g);
    }
    EXPECT_EQ(s.StageMapScale, c.AfterW) << c.From;
    s.StageMapScale = c.From;
    {
      FixGuard g(s);
      SpeedButtonZClick(g);
    }
    EXPECT_EQ(s.StageMapScale, c.AfterZ) << c.From;
  }
}

}  // namespace
}  // namespace ordax
