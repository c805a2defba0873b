/*
 * Tests the double-click corrections of single values on the stage, liaison and map panels. Each
 * has a begin half that checks its guard and fills a one-field form, and an end half that takes
 * the text into the state and, for stage and liaison values, logs the replacement. A test sets up
 * a stage or liaison, snapshots the fields, runs both halves and compares which fields moved.
 * State and log live on through all cases of a table, so the loops set them afresh.
 */
#include "commands/value_edits.h"

#include <gtest/gtest.h>

#include "display/ss_panels.h"
#include "edit_rig.h"
#include "engine/recorder.h"

namespace ordax {
namespace {

using Begin = std::optional<KeypadForm> (*)(CommandContext&);
using End = void (*)(CommandContext&, const KeypadForm&);
using Lines = std::vector<std::string>;

// What a new stage start may change under jrc. These sets name permitted changes, not required
// ones: 10:09 typed over 10:07 leaves the hour as it was.
const std::set<std::string> kSsStart{"SsStartHour", "SsStartMin", "SsStartTime"};
// Under FIA the liaison starts with the stage, so its start and due time may move too.
const std::set<std::string> kSsAndTcStart{"SsStartHour", "SsStartMin", "SsStartTime",
                                          "TcStartHour", "TcStartMin", "TcStartTime",
                                          "TcDueTime",   "TcDueHour",  "TcDueMin"};

// Sets up states that are consistent in their times, so that an edit's effect can be told from the
// setup.
class ValueEditTest : public test::EditRig {
 protected:
  // A "FIA" or "jrc" stage armed for 10:07 over 12.35 km, its liaison of
  // `minutes` over 30 km entered with it.
  void ArmStage(bool fia, int minutes = 45) {
    State.FiaRules = fia;
    State.SsPhase = 1;
    State.SsStartHour = 10, State.SsStartMin = 7, State.SsStartTime = 36420;
    State.SsDist = 12.35L;
    State.TcTimeHour = minutes / 60, State.TcTimeMin = minutes % 60, State.TcTime = 60.0L * minutes;
    State.TcDist = 30;
    // Fixed, whatever the minutes: 30 km in 65 minutes would be 27.7 km/h. An edit that wrongly
    // recomputed the average would therefore be noticed.
    State.TcTrgAve = 40;
    if (fia) {
      State.TcStartHour = 10, State.TcStartMin = 7, State.TcStartTime = 36420;
      // For 45 minutes this is 36420 + 2700 = 39120, or 10:52.
      Due(36420 + 60 * minutes);
    } else {
      // Arming under "jrc" clears the liaison start; no due time is computed.
      State.TcStartHour = 0, State.TcStartMin = 0, State.TcStartTime = 0;
      Due(0);
    }
  }
  // A liaison started at hh:mm with `minutes` to cover `km`.
  void Liaison(int hh, int mm, int minutes, Extended km, Extended average) {
    State.TcStartHour = hh, State.TcStartMin = mm, State.TcStartTime = 3600.0L * hh + 60.0L * mm;
    State.TcTimeHour = minutes / 60, State.TcTimeMin = minutes % 60, State.TcTime = 60.0L * minutes;
    State.TcDist = km;
    State.TcTrgAve = average;
    Due(static_cast<int>(State.TcStartTime) + 60 * minutes);
  }
  void Due(int seconds) {
    // Strictly greater: 86400 stays and splits into 24:00, while 87300 becomes 900, or 00:15. One
    // day is taken off at most.
    if (seconds > 86400) seconds -= 86400;
    State.TcDueTime = seconds;
    State.TcDueHour = seconds / 3600;
    State.TcDueMin = seconds % 3600 / 60;
  }
  // Runs both halves back to back with nothing happening between them. Tests that need something
  // in between call the halves themselves.
  void Edit(Begin begin, End end, std::string_view typed) {
    const std::optional<KeypadForm> form = begin(Ctx);
    ASSERT_TRUE(form.has_value());
    end(Ctx, Typed(*form, typed));
  }
};

// The stage's own values can be edited only while it is armed. The liaison start needs a receiver
// and, under FIA, is locked while the stage runs; target time and distance need just the receiver;
// the two map values have no guard in these cases.
TEST_F(ValueEditTest, GuardsRefuseWithoutAFormALogLineOrAChangedControl) {
  struct Case {
    const char* edit;
    Begin begin;
    bool connected, fia;
    Integer phase;
    bool acts;
  } const cases[] = {
      {"SSsta", BeginPanelSSstaDblClick, true, false, 1, true},
      {"SSsta", BeginPanelSSstaDblClick, true, true, 1, true},
      {"SSsta", BeginPanelSSstaDblClick, true, false, 0, false},
      {"SSsta", BeginPanelSSstaDblClick, true, false, 2, false},
      {"SSsta", BeginPanelSSstaDblClick, false, false, 1, false},
      {"SSdist", BeginPanelSSdistDblClick, true, false, 1, true},
      {"SSdist", BeginPanelSSdistDblClick, true, true, 0, false},
      {"SSdist", BeginPanelSSdistDblClick, true, false, 2, false},
      {"SSdist", BeginPanelSSdistDblClick, false, false, 1, false},
      {"TcSta", BeginPanelTcStaDblClick, true, false, 2, true},
      {"TcSta", BeginPanelTcStaDblClick, true, true, 1, true},
      {"TcSta", BeginPanelTcStaDblClick, true, true, 0, true},
      {"TcSta", BeginPanelTcStaDblClick, true, true, 2, false},
      {"TcSta", BeginPanelTcStaDblClick, false, false, 0, false},
      {"TrgTm", BeginPanelTrgTmDblClick, true, true, 2, true},
      {"TrgTm", BeginPanelTrgTmDblClick, false, false, 0, false},
      {"TrgDist", BeginPanelTrgDistDblClick, true, true, 2, true},
      {"TrgDist", BeginPanelTrgDistDblClick, false, false, 1, false},
      {"TrgMap", BeginPanelTrgMapDblClick, false, false, 0, true},
      {"TrgMap", BeginPanelTrgMapDblClick, false, true, 2, true},
      {"MapTripStack", BeginPanelMapTripStackDblClick, false, false, 0, true},
      {"MapTripStack", BeginPanelMapTripStackDblClick, false, true, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.edit << " connected " << c.connected << " fia " << c.fia
                                    << " phase " << c.phase);
    // All three are set in every case, because the fixture carries the previous case's state over.
    State.GpsConnected = c.connected;
    State.FiaRules = c.fia;
    State.SsPhase = c.phase;
    const auto before = Fields();
    EXPECT_EQ(c.begin(Ctx).has_value(), c.acts);
    // Checked for accepted cases too: opening one of these dialogs changes nothing yet, unlike the
    // stage and liaison buttons, whose first half already acts.
    EXPECT_EQ(ChangedFields(before), std::set<std::string>{});
    EXPECT_TRUE(Log.Lines().empty());
    EXPECT_TRUE(Changed().empty());
  }
}

TEST_F(ValueEditTest, EachDialogShowsItsLabelsAndTheCurrentValue) {
  ArmStage(true);
  // The start time in seconds still says 10:07. The dialog shows 905, so it is filled from the
  // hour and minute fields.
  State.SsStartHour = 9, State.SsStartMin = 5;
  State.SsDist = 8.5L;
  State.TcStartHour = 23, State.TcStartMin = 30;
  // The hour and minute fields still hold 45 minutes from the setup, so the 90 in the form comes
  // from the seconds.
  State.TcTime = 5430;  // 90.5 minutes: whole minutes only
  State.TcDist = 52;
  State.MapTrgDist = 2.4L;
  State.MapK = 1.05L;
  struct Case {
    Begin begin;
    const char *label1, *label2, *text;
  } const cases[] = {
      {BeginPanelSSstaDblClick, "SS Start", "HNN", "905"},
      {BeginPanelSSdistDblClick, "SS Dist", "km", "8.50"},
      {BeginPanelTcStaDblClick, "TC Start", "HNN", "2330"},
      {BeginPanelTrgTmDblClick, "TC TrgTm", "Min", "90"},
      {BeginPanelTrgDistDblClick, "TC Dist", "km", "52.00"},
      {BeginPanelTrgMapDblClick, "Map Dist", "km", "2.40"},
      {BeginPanelMapTripStackDblClick, "Map K", "", "1.050000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label1);
    const std::optional<KeypadForm> form = c.begin(Ctx);
    ASSERT_TRUE(form.has_value());
    EXPECT_EQ(form->Kind, KeypadForm::Dialog::Value);
    EXPECT_EQ(form->Label1, c.label1);
    EXPECT_EQ(form->Label2, c.label2);
    ASSERT_EQ(form->Fields.size(), 1u);
    EXPECT_EQ(form->Fields[0].Name, "Edit");
    EXPECT_EQ(form->Fields[0].Text, c.text);
    EXPECT_FALSE(form->Calculator);
  }
}

// Under FIA the due time moves with the start: 10:09 plus 45 minutes is 36540 + 2700 = 39240, or
// 10:54. Under jrc the liaison fields stay at 0 and the log has no note line. Unreadable or empty
// text is taken as 00:00 and does not cancel the edit.
TEST_F(ValueEditTest, SsStartReplacesOnlyTheStartAndUnderFiaTheLiaisonStart) {
  struct Case {
    bool fia;
    int minutes;  // target time of the liaison
    const char* typed;
    Integer hour, minute;
    Extended seconds;
    Integer dueHour, dueMin;  // FIA only: from the new start
    Extended due;
    Lines log;
  } const cases[] = {
      {true,
       45,
       "1009",
       10,
       9,
       36540,
       10,
       54,
       39240,
       {"<<SS(replace)>>", "10:09 12.35km", "10:09 + 00:45 = 10:54 30.00km (40.0km/h)"}},
      {false, 45, "1009", 10, 9, 36540, 0, 0, 0, {"<<SS(replace)>>", "10:09 12.35km"}},
      {true,
       65,
       "1455",
       14,
       55,
       53700,
       16,
       0,
       57600,
       {"<<SS(replace)>>", "14:55 12.35km", "14:55 + 01:05 = 16:00 30.00km (40.0km/h)"}},
      // Exactly midnight stays 86400 and shows 24:00.
      {true,
       30,
       "2330",
       23,
       30,
       84600,
       24,
       0,
       86400,
       {"<<SS(replace)>>", "23:30 12.35km", "23:30 + 00:30 = 24:00 30.00km (40.0km/h)"}},
      {true,
       45,
       "2330",
       23,
       30,
       84600,
       0,
       15,
       900,
       {"<<SS(replace)>>", "23:30 12.35km", "23:30 + 00:45 = 00:15 30.00km (40.0km/h)"}},
      // No range check: minute 75 is taken as typed.
      {true,
       45,
       "1075",
       10,
       75,
       40500,
       12,
       0,
       43200,
       {"<<SS(replace)>>", "10:75 12.35km", "10:75 + 00:45 = 12:00 30.00km (40.0km/h)"}},
      {false, 45, "abc", 0, 0, 0, 0, 0, 0, {"<<SS(replace)>>", "00:00 12.35km"}},
      {true,
       45,
       "",
       0,
       0,
       0,
       0,
       45,
       2700,
       {"<<SS(replace)>>", "00:00 12.35km", "00:00 + 00:45 = 00:45 30.00km (40.0km/h)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.typed << (c.fia ? " FIA" : " jrc"));
    // Emptied for each case, since the log is compared as a whole.
    Log.SetLines({});
    ArmStage(c.fia, c.minutes);
    // Non-zero trips and a narrow map range, so that a reset of the kind an arming does would show
    // up as a changed field.
    State.SsTrip = 0.3L;
    State.TcTrip = 0.2L;
    State.StageMapScale = 200;
    const auto before = Fields();
    Edit(BeginPanelSSstaDblClick, EndPanelSSstaDblClick, c.typed);
    EXPECT_EQ(State.SsStartHour, c.hour);
    EXPECT_EQ(State.SsStartMin, c.minute);
    EXPECT_EQ(State.SsStartTime, c.seconds);
    if (c.fia) {
      EXPECT_EQ(State.TcStartHour, c.hour);
      EXPECT_EQ(State.TcStartMin, c.minute);
      EXPECT_EQ(State.TcStartTime, c.seconds);
    } else {
      EXPECT_EQ(State.TcStartTime, 0);
      EXPECT_EQ(State.TcStartHour, 0);
    }
    EXPECT_EQ(State.TcDueTime, c.due);
    EXPECT_EQ(State.TcDueHour, c.dueHour);
    EXPECT_EQ(State.TcDueMin, c.dueMin);
    EXPECT_EQ(Log.Lines(), c.log);
    // A replacement, not a new arming: no phase, trip, statistic, map point,
    // indicator or map range moves, and the average is not recomputed.
    EXPECT_TRUE(test::OnlyAmong(ChangedFields(before), c.fia ? kSsAndTcStart : kSsStart));
    EXPECT_TRUE(Changed().empty());
  }
}

// The log repeats the unchanged start with the new distance. The liaison does not depend on the
// stage distance, so there is no note even under FIA. A comma instead of a point makes the text
// unreadable and the distance 0.
TEST_F(ValueEditTest, SsDistanceReplacesTheDistanceWithoutANote) {
  struct Case {
    bool fia;
    const char* typed;
    Extended km;
    const char* text;
  } const cases[] = {
      {true, "7.5", 7.5L, "10:07 7.50km"},
      {false, "21.04", 21.04L, "10:07 21.04km"},
      {true, "12,5", 0, "10:07 0.00km"},
      {false, "", 0, "10:07 0.00km"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Log.SetLines({});
    ArmStage(c.fia);
    const auto before = Fields();
    Edit(BeginPanelSSdistDblClick, EndPanelSSdistDblClick, c.typed);
    EXPECT_EQ(State.SsDist, c.km);
    EXPECT_EQ(Log.Lines(), (Lines{"<<SS(replace)>>", c.text}));
    EXPECT_TRUE(test::OnlyAmong(ChangedFields(before), {"SsDist"}));
  }
}

// The start minute comes while the dialog is open: the tick starts the stage
// between the two halves.
TEST_F(ValueEditTest, AnAutomaticStartDropsTheStartEditButTakesTheDistance) {
  ArmStage(true);
  // Both forms are opened while the stage is still armed, as the begin halves would refuse once it
  // runs.
  const std::optional<KeypadForm> start = BeginPanelSSstaDblClick(Ctx);
  const std::optional<KeypadForm> dist = BeginPanelSSdistDblClick(Ctx);
  ASSERT_TRUE(start && dist);
  {
    const FixGuard g(State);
    // The GPS clock reaches the armed start, 10:07:00, which is what lets the stage start below.
    State.GpsHour = 10, State.GpsMin = 7, State.GpsSec = 0, State.GpsTime = 36420;
    NullRecorder recorder;
    ASSERT_TRUE(StartArmedStage(g, recorder, Buttons, PcClock.Now()));
  }
  ASSERT_EQ(State.SsPhase, 2);
  const Lines started = Log.Lines();
  const auto before = Fields();

  // The end half looks at the phase again. A start that has already happened cannot be moved, so
  // the text is dropped without a log line.
  EndPanelSSstaDblClick(Ctx, Typed(*start, "1012"));
  EXPECT_EQ(State.SsStartMin, 7);
  EXPECT_EQ(State.SsStartTime, 36420);
  EXPECT_EQ(ChangedFields(before), std::set<std::string>{});
  EXPECT_EQ(Log.Lines(), started);

  // The distance does not affect the timing, so it is still taken in phase 2. These two lines are
  // the whole log, as the dropped edit added none.
  EndPanelSSdistDblClick(Ctx, Typed(*dist, "14.80"));
  EXPECT_EQ(State.SsDist, 14.8L);
  EXPECT_EQ(ChangedFields(before), std::set<std::string>{"SsDist"});
  EXPECT_EQ(Log.Lines(), (Lines{"<<SS(replace)>>", "10:07 14.80km"}));
}

// The target time is kept and the due time is the new start plus that time: 10:23 plus 30 minutes
// is 37380 + 1800 = 39180. With no target time the due time equals the start, as for 8:15.
TEST_F(ValueEditTest, TcStartMovesTheDueTimeByTheSharedRule) {
  struct Case {
    int minutes;
    const char* typed;
    Extended start, due;
    Lines log;
  } const cases[] = {
      {30,
       "1023",
       37380,
       39180,
       {"<<TC(replace)>>", "10:23 + 00:30 = 10:53", "20.00km (40.0km/h)"}},
      // Exactly midnight stays 86400 here, where the TC command wraps to 0.
      {30,
       "2330",
       84600,
       86400,
       {"<<TC(replace)>>", "23:30 + 00:30 = 24:00", "20.00km (40.0km/h)"}},
      {45, "2330", 84600, 900, {"<<TC(replace)>>", "23:30 + 00:45 = 00:15", "20.00km (40.0km/h)"}},
      {0, "815", 29700, 29700, {"<<TC(replace)>>", "08:15 + 00:00 = 08:15", "20.00km (40.0km/h)"}},
      {30, "x", 0, 1800, {"<<TC(replace)>>", "00:00 + 00:30 = 00:30", "20.00km (40.0km/h)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Log.SetLines({});
    // 20 km in 45 minutes would be 26.7 km/h, yet the log must still show the 40 given here.
    Liaison(9, 0, c.minutes, 20, 40);
    const auto before = Fields();
    Edit(BeginPanelTcStaDblClick, EndPanelTcStaDblClick, c.typed);
    EXPECT_EQ(State.TcStartTime, c.start);
    EXPECT_EQ(State.TcDueTime, c.due);
    // Neither the target time nor the distance moved: the average stays.
    EXPECT_TRUE(test::OnlyAmong(ChangedFields(before), {"TcStartHour", "TcStartMin", "TcStartTime",
                                                        "TcDueTime", "TcDueHour", "TcDueMin"}));
    EXPECT_EQ(Log.Lines(), c.log);
  }
}

// A whole number of minutes is split into hours and minutes, so 65 gives 1 and 5. The due time is
// counted from the liaison start, and 150 minutes from 23:30 pass midnight: 84600 + 9000 - 86400 =
// 7200, or 02:00.
TEST_F(ValueEditTest, TargetTimeSetsDueTimeAndAverageUnlessZero) {
  struct Case {
    int startH, startM;
    const char* typed;
    Integer hours, minutes;
    Extended due, average;
    Lines log;
  } const cases[] = {
      {10,
       23,
       "65",
       1,
       5,
       41280,
       48,
       {"<<TC(replace)>>", "10:23 + 01:05 = 11:28", "52.00km (48.0km/h)"}},
      {10,
       23,
       "90",
       1,
       30,
       42780,
       52 / 1.5L,
       {"<<TC(replace)>>", "10:23 + 01:30 = 11:53", "52.00km (34.7km/h)"}},
      // 0, and 60.5 (no whole number), keep the average and put the due time
      // on the start.
      {10,
       23,
       "0",
       0,
       0,
       37380,
       33.3L,
       {"<<TC(replace)>>", "10:23 + 00:00 = 10:23", "52.00km (33.3km/h)"}},
      {10,
       23,
       "60.5",
       0,
       0,
       37380,
       33.3L,
       {"<<TC(replace)>>", "10:23 + 00:00 = 10:23", "52.00km (33.3km/h)"}},
      {23,
       30,
       "30",
       0,
       30,
       86400,
       104,
       {"<<TC(replace)>>", "23:30 + 00:30 = 24:00", "52.00km (104.0km/h)"}},
      {23,
       30,
       "150",
       2,
       30,
       7200,
       52 / 2.5L,
       {"<<TC(replace)>>", "23:30 + 02:30 = 02:00", "52.00km (20.8km/h)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Log.SetLines({});
    // 33.3 does not follow from 52 km in 20 minutes, so finding it again proves the average was
    // kept and not recomputed.
    Liaison(c.startH, c.startM, 20, 52, 33.3L);
    const auto before = Fields();
    Edit(BeginPanelTrgTmDblClick, EndPanelTrgTmDblClick, c.typed);
    EXPECT_TRUE(test::OnlyAmong(
        ChangedFields(before),
        {"TcTime", "TcTimeHour", "TcTimeMin", "TcDueTime", "TcDueHour", "TcDueMin", "TcTrgAve"}));
    EXPECT_EQ(State.TcTimeHour, c.hours);
    EXPECT_EQ(State.TcTimeMin, c.minutes);
    // The seconds must agree with the split fields, since other code may read either form.
    EXPECT_EQ(State.TcTime, 3600.0L * c.hours + 60.0L * c.minutes);
    EXPECT_EQ(State.TcDueTime, c.due);
    // Compared with a tolerance, because 52 / 1.5 has no exact binary value and its last bits
    // depend on the order of the arithmetic.
    EXPECT_NEAR(static_cast<double>(State.TcTrgAve), static_cast<double>(c.average), 1e-12);
    EXPECT_EQ(Log.Lines(), c.log);
  }
}

// With 60 minutes, 45.5 km gives 45.5 km/h. With a target time of 0 there is nothing to divide by
// and the old 12 stays. Unreadable text is a distance of 0, and the average follows it to 0.
TEST_F(ValueEditTest, LiaisonDistanceRecomputesTheAverageOnlyWithATargetTime) {
  struct Case {
    int minutes;
    const char* typed;
    Extended km, average;
    Lines log;
  } const cases[] = {
      {60,
       "45.5",
       45.5L,
       45.5L,
       {"<<TC(replace)>>", "09:00 + 01:00 = 10:00", "45.50km (45.5km/h)"}},
      {0, "45.5", 45.5L, 12, {"<<TC(replace)>>", "09:00 + 00:00 = 09:00", "45.50km (12.0km/h)"}},
      {60, "km", 0, 0, {"<<TC(replace)>>", "09:00 + 01:00 = 10:00", "0.00km (0.0km/h)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Log.SetLines({});
    Liaison(9, 0, c.minutes, 20, 12);
    const auto before = Fields();
    Edit(BeginPanelTrgDistDblClick, EndPanelTrgDistDblClick, c.typed);
    EXPECT_EQ(State.TcDist, c.km);
    EXPECT_EQ(State.TcTrgAve, c.average);
    // The due time is not in the set: a new distance does not move it.
    EXPECT_TRUE(test::OnlyAmong(ChangedFields(before), {"TcDist", "TcTrgAve"}));
    EXPECT_EQ(Log.Lines(), c.log);
  }
}

TEST_F(ValueEditTest, MapDistanceIsTakenWithoutALogLine) {
  // The first pair fixes the element type, which the bare braces after it take over.
  for (const auto& [typed, km] : {std::pair{"3.25", 3.25L}, {"0.8", 0.8L}, {"x", 0.0L}}) {
    SCOPED_TRACE(typed);
    // Set back to 1 each time, so that each typed value, even the 0 from unreadable text, is a
    // real change.
    State.MapTrgDist = 1;
    const auto before = Fields();
    Edit(BeginPanelTrgMapDblClick, EndPanelTrgMapDblClick, typed);
    EXPECT_EQ(State.MapTrgDist, km);
    EXPECT_TRUE(test::OnlyAmong(ChangedFields(before), {"MapTrgDist"}));
  }
  // Checked once after the loop: the log is not emptied in between, so this covers all three
  // edits.
  EXPECT_TRUE(Log.Lines().empty());
  EXPECT_TRUE(Changed().empty());
}

}  // namespace
}  // namespace ordax
