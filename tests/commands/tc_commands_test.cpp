/*
 * Tests the command that opens a liaison by hand. Its first half drops an armed stage, starts the
 * liaison at the current minute, clears the old targets and returns a form; its second half takes
 * the typed start, distance and target time, computes due time and average and writes three log
 * lines. Refusals and the treatment of midnight are checked as well.
 */
#include "commands/tc_commands.h"

#include <gtest/gtest.h>

#include "command_rig.h"

namespace ordax {
namespace {

using test::CommandRig;

TEST(TcCommand, OpensTheLiaisonAtTheCurrentMinuteAndDropsAnArmedStage) {
  for (const Integer phase : {0, 1}) {
    SCOPED_TRACE(phase);
    CommandRig rig;
    RallyState& s = rig.State;
    // The seconds are cut off, not rounded: 10:23:58 still gives 10:23, or 37380.
    rig.At(10, 23, 58);
    s.SsPhase = phase;
    s.StageMapScale = 200;
    s.TcTime = 1200;
    s.TcTimeMin = 20;
    s.TcDist = 9;
    s.TcTrgAve = 27;
    s.TcTrip = 8.8L;
    const std::optional<KeypadForm> form = BeginSpeedButtonTcClick(rig.Ctx);
    ASSERT_TRUE(form);
    EXPECT_EQ(s.SsPhase, 0);
    EXPECT_EQ(s.StageMapScale, 500);
    EXPECT_EQ(s.TcStartHour, 10);
    EXPECT_EQ(s.TcStartMin, 23);
    EXPECT_EQ(s.TcStartTime, 37380);
    // With the target time cleared, the liaison is due at its own start.
    EXPECT_EQ(s.TcDueTime, 37380);
    EXPECT_EQ(s.TcDueHour, 10);
    EXPECT_EQ(s.TcDueMin, 23);
    for (Extended v : {s.TcTime, s.TcDist, s.TcTrgAve, s.TcTrip}) EXPECT_EQ(v, 0);
    EXPECT_EQ(s.TcTimeMin, 0);
    EXPECT_EQ(s.TcPanelCount, 10);
    EXPECT_TRUE(rig.Visible("PanelTcEvent"));
    EXPECT_TRUE(s.MapRequest);
    EXPECT_TRUE(rig.Visible("PanelSSMapEvent"));
    EXPECT_EQ(form->Kind, KeypadForm::Dialog::Tc);
    ASSERT_EQ(form->Fields.size(), 3u);
    EXPECT_EQ(form->Fields[0].Name, "EditTcSta");
    EXPECT_EQ(form->Fields[1].Name, "EditTcDist");
    EXPECT_EQ(form->Fields[2].Name, "EditTcTime");
    EXPECT_EQ(form->Text("EditTcSta"), "1023");
    EXPECT_EQ(form->Text("EditTcDist"), "0.00");
    EXPECT_EQ(form->Text("EditTcTime"), "0");
    EXPECT_TRUE(rig.Log.Empty());
  }
}

// A narrow range of 200 is widened to 500, but 1000 is left alone.
TEST(TcCommand, AWideMapRangeStays) {
  CommandRig rig;
  rig.State.StageMapScale = 1000;
  ASSERT_TRUE(BeginSpeedButtonTcClick(rig.Ctx));
  EXPECT_EQ(rig.State.StageMapScale, 1000);
}

// One reason for refusal at a time: first no receiver with the stage idle, then a receiver with
// the stage running.
TEST(TcCommand, GuardFailsWithoutReceiverOrWhileTheStageRuns) {
  for (const bool connected : {false, true}) {
    CommandRig rig;
    rig.At(10, 23, 58);
    rig.State.GpsConnected = connected;
    rig.State.SsPhase = connected ? 2 : 0;
    const auto before = rig.Fields();
    EXPECT_FALSE(BeginSpeedButtonTcClick(rig.Ctx));
    EXPECT_EQ(rig.Fields(), before);
    EXPECT_TRUE(rig.view.TakeChanged().empty());
    EXPECT_TRUE(rig.Log.Empty());
  }
}

// Here a due time of exactly midnight wraps to 0 and shows 00:00, where the stage start keeps
// 86400 and shows 24:00. The start is logged as typed but the due time is computed: 10:75 is 40500
// s, so the due time reads 11:15. Without a usable target time the average is 0, so nothing is
// divided by zero.
TEST(TcCommand, TakesTheTypedValuesWithItsOwnDueTimeAtMidnight) {
  struct Case {
    const char *start, *dist, *target;
    Extended startTime, tcTime, dueTime, trgAve;
    const char *text, *note;
  } const cases[] = {
      {"1023", "52", "65", 37380, 3900, 41280, 48, "10:23 + 01:05 = 11:28", "52.00km (48.0km/h)"},
      {"2330", "20", "30", 84600, 1800, 0, 40, "23:30 + 00:30 = 00:00", "20.00km (40.0km/h)"},
      {"2330", "30", "45", 84600, 2700, 900, 40, "23:30 + 00:45 = 00:15", "30.00km (40.0km/h)"},
      {"1410", "17.5", "0", 50400 + 600, 0, 51000, 0, "14:10 + 00:00 = 14:10", "17.50km (0.0km/h)"},
      {"1075", "10", "60.5", 40500, 0, 40500, 0, "10:75 + 00:00 = 11:15", "10.00km (0.0km/h)"},
      {"=", "", "150", 0, 9000, 9000, 0, "00:00 + 02:30 = 02:30", "0.00km (0.0km/h)"},
      {"658", "123.456", "200", 25080, 12000, 37080, 123.456L * 3600 / 12000,
       "06:58 + 03:20 = 10:18", "123.46km (37.0km/h)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CommandRig rig;
    rig.At(10, 23, 58);
    KeypadForm form = *BeginSpeedButtonTcClick(rig.Ctx);
    form.SetText("EditTcSta", c.start);
    form.SetText("EditTcDist", c.dist);
    form.SetText("EditTcTime", c.target);
    EndSpeedButtonTcClick(rig.Ctx, form);
    const RallyState& s = rig.State;
    EXPECT_EQ(s.TcStartTime, c.startTime);
    EXPECT_EQ(s.TcTime, c.tcTime);
    EXPECT_EQ(s.TcDueTime, c.dueTime);
    EXPECT_EQ(s.TcTrgAve, c.trgAve);
    // The times and the distance go on separate lines, where the stage start puts them into one
    // note.
    EXPECT_EQ(rig.Log.Lines(), (std::vector<std::string>{"<<TC>>", c.text, c.note}));
  }
}

}  // namespace
}  // namespace ordax
