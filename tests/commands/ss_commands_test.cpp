/*
 * Tests the stage start and finish buttons and the choice between the two rule sets. A start runs
 * in two halves: the first arms the stage, clears the old values, proposes a start minute and
 * returns the dialog's form, and the second takes the typed values and writes the log entry. The
 * stage may start by itself between the halves, and the second half must then leave the state
 * alone. The finish button only leaves a request with its press time; the stage keeps running
 * until a fix handles it.
 */
#include "commands/ss_commands.h"

#include <gtest/gtest.h>

#include "command_rig.h"
#include "display/ss_panels.h"

namespace ordax {
namespace {

using test::CommandRig;

// Up to second 30 the next full minute is proposed, from second 31 the one after: 10:05:30 gives
// 10:06 and 10:05:31 gives 10:07. In the due minute of a liaison with a target time it is that
// minute plus three, whatever the second, so 10:52 gives 10:55. Minutes and hours carry over
// midnight, where 23:59:45 becomes 00:01.
TEST(SsStart, ProposesTheStartMinuteFromTheGpsClock) {
  struct Case {
    int h, m, s;
    Extended tcTime;
    Integer dueHour, dueMin;
    Integer hour, minute;
    // The hour has no leading zero and the minute has two digits, so 00:01 reads 001 and 8:05
    // reads 805.
    const char* shown;
  } const cases[] = {
      {10, 5, 30, 0, 0, 0, 10, 6, "1006"},
      {10, 5, 31, 0, 0, 0, 10, 7, "1007"},
      {10, 52, 50, 2700, 10, 52, 10, 55, "1055"},  // in the due minute of the liaison
      {10, 52, 10, 2700, 10, 52, 10, 55, "1055"},  // whatever the second
      {10, 52, 50, 0, 10, 52, 10, 54, "1054"},     // no target time: no due minute
      {10, 51, 50, 2700, 10, 52, 10, 53, "1053"},
      {23, 59, 45, 0, 0, 0, 0, 1, "001"},
      {23, 59, 10, 0, 0, 0, 0, 0, "000"},
      {23, 58, 30, 0, 0, 0, 23, 59, "2359"},
      {23, 57, 20, 600, 23, 57, 0, 0, "000"},
      {11, 58, 40, 0, 0, 0, 12, 0, "1200"},
      {8, 4, 0, 0, 0, 0, 8, 5, "805"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << ":" << c.m << ":" << c.s);
    CommandRig rig;
    rig.At(c.h, c.m, c.s);
    rig.State.TcTime = c.tcTime;
    rig.State.TcDueHour = c.dueHour;
    rig.State.TcDueMin = c.dueMin;
    const std::optional<KeypadForm> form = BeginSpeedButtonStaClick(rig.Ctx);
    ASSERT_TRUE(form);
    EXPECT_EQ(rig.State.SsStartHour, c.hour);
    EXPECT_EQ(rig.State.SsStartMin, c.minute);
    // A start proposed for midnight is second 0 of the day, not 86400.
    EXPECT_EQ(rig.State.SsStartTime, c.hour * 3600.0L + c.minute * 60.0L);
    // Until there is a finish, the finish time equals the start time.
    EXPECT_EQ(rig.State.SsFinTime, rig.State.SsStartTime);
    EXPECT_EQ(form->Text("EditSsSta"), c.shown);
  }
}

TEST(SsStart, ArmsTheStageClearsItsValuesAndShowsStartWithAMapPoint) {
  for (const bool fia : {false, true}) {
    SCOPED_TRACE(fia ? "FIA" : "jrc");
    CommandRig rig;
    RallyState& s = rig.State;
    rig.At(10, 5, 30);
    s.FiaRules = fia;
    // Left over from an earlier stage and liaison. All are non-zero, so a value that the arming
    // forgets to clear shows up below.
    s.SsTime = 312.4L;
    s.SsDist = 9.1L;
    s.SsTrip = 9.2L;
    s.SsAve = 88;
    s.SsMaxSpd = 140;
    s.SsMaxSpdTrip = 3;
    s.SsMaxSpdTime = 36000;
    s.TcStartTime = 34200;
    s.TcStartHour = 9;
    s.TcStartMin = 30;
    s.TcTime = 1800;
    s.TcTimeMin = 30;
    s.TcDueTime = 36000;
    s.TcDueHour = 10;
    s.TcDist = 20;
    s.TcTrip = 19.5L;
    s.TcElapsed = 2100;
    s.TcTrgAve = 40;
    // Taken before the press and compared for equality afterwards, which works because the rig's
    // PC clock stands still meanwhile.
    const Timestamp now = rig.PcClock.Now();

    const std::optional<KeypadForm> form = BeginSpeedButtonStaClick(rig.Ctx);
    ASSERT_TRUE(form);
    EXPECT_EQ(s.SsPhase, 1);
    EXPECT_EQ(s.StageMapScale, 200);
    // A braced list in a range-for needs one element type, so fields of another type are checked
    // separately below.
    for (Extended v :
         {s.SsTime, s.SsDist, s.SsTrip, s.SsAve, s.SsMaxSpd, s.SsMaxSpdTrip, s.SsMaxSpdTime,
          s.TcTime, s.TcDueTime, s.TcDist, s.TcTrip, s.TcElapsed, s.TcTrgAve}) {
      EXPECT_EQ(v, 0);
    }
    EXPECT_EQ(s.TcTimeMin, 0);
    EXPECT_EQ(s.TcDueHour, 0);
    // "FIA" times the liaison from the stage start, "jrc" from the finish.
    EXPECT_EQ(s.TcStartTime, fia ? 36360 : 0);
    EXPECT_EQ(s.TcStartHour, fia ? 10 : 0);
    EXPECT_EQ(s.TcStartMin, fia ? 6 : 0);

    EXPECT_TRUE(s.MapRequest);
    EXPECT_EQ(s.MapPressTime, now);
    EXPECT_EQ(s.MapPanelCount, 10);
    EXPECT_TRUE(rig.Visible("PanelSSMapEvent"));
    EXPECT_EQ(s.SsPanelCount, 10);
    const ControlView& panel = *rig.view.Get("PanelSs");
    EXPECT_TRUE(panel.Visible);
    EXPECT_EQ(panel.Caption, "Start");
    EXPECT_EQ(panel.Background, kRed);

    EXPECT_EQ(form->Kind, KeypadForm::Dialog::SsStart);
    ASSERT_EQ(form->Fields.size(), 4u);
    EXPECT_EQ(form->Fields[0].Name, "EditSsSta");
    EXPECT_EQ(form->Fields[1].Name, "EditSsDist");
    EXPECT_EQ(form->Fields[2].Name, "EditTcDist");
    EXPECT_EQ(form->Fields[3].Name, "EditTcTime");
    EXPECT_EQ(form->Text("EditSsDist"), "0.00");
    EXPECT_EQ(form->Text("EditTcDist"), "0.00");
    EXPECT_EQ(form->Text("EditTcTime"), "0");
    EXPECT_TRUE(rig.Log.Empty());  // the entry comes with the typed values
  }
}

// A refused press must leave no trace in the state, the controls or the log. Phase 1 is not among
// the refusals, since an armed stage may be armed again.
TEST(SsStart, GuardFailsWithoutReceiverWhileRunningOrInARecce) {
  struct Case {
    const char* what;
    bool connected;
    Integer phase, recc;
  } const cases[] = {
      {"no receiver", false, 0, 0},
      {"stage running", true, 2, 0},
      {"recce recording", true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandRig rig;
    rig.At(10, 5, 30);
    rig.State.GpsConnected = c.connected;
    rig.State.SsPhase = c.phase;
    rig.State.ReccOn = c.recc;
    const auto before = rig.Fields();
    EXPECT_FALSE(BeginSpeedButtonStaClick(rig.Ctx));
    EXPECT_EQ(rig.Fields(), before);
    EXPECT_TRUE(rig.view.TakeChanged().empty());
    EXPECT_TRUE(rig.Log.Empty());
  }
}

// At 10:06:40 the proposal is 10:08. The 10:10 and the 7.5 km typed the first time are gone, not
// kept as defaults.
TEST(SsStart, ASecondPressWhileArmedArmsAgainFromScratch) {
  CommandRig rig;
  rig.At(10, 5, 0);
  KeypadForm form = *BeginSpeedButtonStaClick(rig.Ctx);
  form.SetText("EditSsSta", "1010");
  form.SetText("EditSsDist", "7.5");
  EndSpeedButtonStaClick(rig.Ctx, form);
  rig.At(10, 6, 40);
  ASSERT_TRUE(BeginSpeedButtonStaClick(rig.Ctx));
  EXPECT_EQ(rig.State.SsPhase, 1);
  EXPECT_EQ(rig.State.SsStartMin, 8);
  EXPECT_EQ(rig.State.SsDist, 0);
}

// What the dialog's fields hold when it closes, and what the second half makes
// of them under each rule set.
TEST(SsStart, TakesTheTypedValuesByTheEntryRules) {
  struct Case {
    const char* what;
    bool fia;
    const char *start, *ssDistText, *tcDistText, *tcTimeText;
    Integer hour, minute;
    // Under FIA the due time is start plus target, less a day when it goes past 86400: 84600 +
    // 3600 = 88200 becomes 1800. Exactly 86400 is kept and written as 24:00. Under jrc it stays 0.
    // The average is distance over target time, 30 km in 2700 s being 40 km/h, and 0 without a
    // target time.
    Extended startTime, ssDist, tcTime, dueTime, tcDist, trgAve;
    const char* text;
    const char* note;  // empty: none
  } const cases[] = {
      {"FIA example", true, "1007", "12.35", "30.00", "45", 10, 7, 36420, 12.35L, 2700, 39120, 30,
       40, "10:07 12.35km", "10:07 + 00:45 = 10:52 30.00km (40.0km/h)"},
      {"jrc: no due time, no note", false, "1007", "12.35", "30.00", "45", 10, 7, 36420, 12.35L,
       2700, 0, 30, 40, "10:07 12.35km", ""},
      {"FIA past midnight", true, "2330", "8", "45", "60", 23, 30, 84600, 8, 3600, 1800, 45, 45,
       "23:30 8.00km", "23:30 + 01:00 = 00:30 45.00km (45.0km/h)"},
      {"FIA due exactly midnight", true, "2330", "8", "20", "30", 23, 30, 84600, 8, 1800, 86400, 20,
       40, "23:30 8.00km", "23:30 + 00:30 = 24:00 20.00km (40.0km/h)"},
      {"1075 is minute 75", false, "1075", "3.2", "0", "0", 10, 75, 40500, 3.2L, 0, 0, 0, 0,
       "10:75 3.20km", ""},
      {"60.5 minutes is no whole number", true, "905", "4.44", "30", "60.5", 9, 5, 32700, 4.44L, 0,
       32700, 30, 0, "09:05 4.44km", "09:05 + 00:00 = 09:05 30.00km (0.0km/h)"},
      {"nothing readable", false, "", "x", "1,5", "abc", 0, 0, 0, 0, 0, 0, 0, 0, "00:00 0.00km",
       ""},
      {"other numbers", false, "1412", "21.057", "64.1", "95", 14, 12, 51120, 21.057L, 5700, 0,
       64.1L, 64.1L * 3600 / 5700, "14:12 21.06km", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandRig rig;
    rig.At(10, 5, 30);
    // Set before the first half, which already uses the rules to decide whether the liaison starts
    // with the stage.
    rig.State.FiaRules = c.fia;
    KeypadForm form = *BeginSpeedButtonStaClick(rig.Ctx);
    form.SetText("EditSsSta", c.start);
    form.SetText("EditSsDist", c.ssDistText);
    form.SetText("EditTcDist", c.tcDistText);
    form.SetText("EditTcTime", c.tcTimeText);
    EndSpeedButtonStaClick(rig.Ctx, form);
    const RallyState& s = rig.State;
    EXPECT_EQ(s.SsPhase, 1);
    EXPECT_EQ(s.SsStartHour, c.hour);
    EXPECT_EQ(s.SsStartMin, c.minute);
    EXPECT_EQ(s.SsStartTime, c.startTime);
    EXPECT_EQ(s.SsDist, c.ssDist);
    EXPECT_EQ(s.TcTime, c.tcTime);
    EXPECT_EQ(s.TcDueTime, c.dueTime);
    EXPECT_EQ(s.TcDist, c.tcDist);
    EXPECT_EQ(s.TcTrgAve, c.trgAve);
    // Under FIA the liaison start follows the typed start, not the one proposed when the dialog
    // opened.
    EXPECT_EQ(s.TcStartTime, c.fia ? c.startTime : 0);
    std::vector<std::string> want = {"<<SS>>", c.text};
    if (*c.note != '\0') want.push_back(c.note);
    EXPECT_EQ(rig.Log.Lines(), want);
  }
}

// The stage reaches its start minute while the dialog is open: the tick starts
// it, and what was typed comes too late.
TEST(SsStart, StageStartedWhileTheDialogWasOpenDropsTheTypedValues) {
  CommandRig rig;
  // The proposal is 10:06, so moving the clock to 10:06:00 below makes the armed stage due.
  rig.At(10, 5, 20);
  rig.State.FiaRules = true;
  KeypadForm form = *BeginSpeedButtonStaClick(rig.Ctx);
  form.SetText("EditSsSta", "1012");
  form.SetText("EditSsDist", "6.66");
  form.SetText("EditTcDist", "20");
  form.SetText("EditTcTime", "30");
  rig.At(10, 6, 0);
  NullRecorder recorder;
  {
    // The guard lives only in this block, so it is released before the second half of the dialog
    // runs.
    const FixGuard guard(rig.State);
    ASSERT_TRUE(StartArmedStage(guard, recorder, rig.Buttons, rig.PcClock.Now()));
  }
  // Taken after the automatic start, so the comparison covers just what the second half does.
  const auto before = rig.Fields();
  EndSpeedButtonStaClick(rig.Ctx, form);
  EXPECT_EQ(rig.Fields(), before);
  EXPECT_EQ(rig.State.SsStartMin, 6);
  EXPECT_EQ(rig.State.SsDist, 0);
  EXPECT_TRUE(rig.Log.Empty());
}

// Phase 2 with a receiver is the one combination that acts. The other cases check that neither
// fields nor controls move.
TEST(SsFinish, OnlyWhileTheStageRunsWithFinishShownAndAMapPoint) {
  struct Case {
    bool connected;
    Integer phase;
    bool acts;
  } const cases[] = {{true, 2, true}, {true, 1, false}, {true, 0, false}, {false, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << " connected " << c.connected);
    CommandRig rig;
    rig.State.GpsConnected = c.connected;
    rig.State.SsPhase = c.phase;
    rig.State.StageMapScale = 1000;
    const auto before = rig.Fields();
    EXPECT_EQ(SpeedButtonFinClick(rig.Ctx), c.acts);
    if (!c.acts) {
      EXPECT_EQ(rig.Fields(), before);
      EXPECT_TRUE(rig.view.TakeChanged().empty());
      continue;
    }
    const RallyState& s = rig.State;
    // The finish brings the map range to 500 even from the wider 1000.
    EXPECT_EQ(s.StageMapScale, 500);
    EXPECT_TRUE(s.SsFinRequest);
    EXPECT_EQ(s.SsFinPressTime, rig.PcClock.Now());
    EXPECT_TRUE(s.MapRequest);
    EXPECT_EQ(s.MapPressTime, rig.PcClock.Now());
    EXPECT_EQ(s.SsPanelCount, 10);
    EXPECT_EQ(s.MapPanelCount, 10);
    const ControlView& panel = *rig.view.Get("PanelSs");
    EXPECT_TRUE(panel.Visible);
    EXPECT_EQ(panel.Caption, "Finish");
    EXPECT_EQ(panel.Background, kBlue);
    EXPECT_EQ(s.SsPhase, 2);  // the next fix finishes the stage
  }
}

TEST(SsFinish, ASecondPressBeforeTheFixRenewsThePressTime) {
  CommandRig rig;
  rig.State.SsPhase = 2;
  SpeedButtonFinClick(rig.Ctx);
  // Timestamps count in days, so this is half a second later.
  const Timestamp later = rig.PcClock.Now() + 0.5 / 86400;
  rig.PcClock.Set(later);
  SpeedButtonFinClick(rig.Ctx);
  EXPECT_EQ(rig.State.SsFinPressTime, later);
  EXPECT_EQ(rig.State.MapPressTime, later);
}

TEST(RuleSet, ButtonsSetTheRulesAndShowExactlyOneDown) {
  CommandRig rig;
  EXPECT_TRUE(rig.view.Get("SpeedButtonJrc")->Down);
  EXPECT_FALSE(rig.view.Get("SpeedButtonWrc")->Down);
  SpeedButtonWrcClick(rig.Ctx);
  EXPECT_TRUE(rig.State.FiaRules);
  EXPECT_FALSE(rig.view.Get("SpeedButtonJrc")->Down);
  EXPECT_TRUE(rig.view.Get("SpeedButtonWrc")->Down);
  // The buttons show the rules in force and do not toggle: a second press must not release both.
  SpeedButtonWrcClick(rig.Ctx);  // pressing the one down keeps it down
  EXPECT_TRUE(rig.view.Get("SpeedButtonWrc")->Down);
  SpeedButtonJrcClick(rig.Ctx);
  EXPECT_FALSE(rig.State.FiaRules);
  EXPECT_TRUE(rig.view.Get("SpeedButtonJrc")->Down);
  EXPECT_FALSE(rig.view.Get("SpeedButtonWrc")->Down);
  // Start-up shows the stored rules.
  ShowRuleSet(rig.view, true);
  EXPECT_TRUE(rig.view.Get("SpeedButtonWrc")->Down);
  EXPECT_FALSE(rig.view.Get("SpeedButtonJrc")->Down);
}

}  // namespace
}  // namespace ordax
