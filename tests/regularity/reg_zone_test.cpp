#include "regularity/reg_zone.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <variant>

#include "display/pages.h"
#include "engine/engine_fixture.h"
#include "engine/state_fields.h"
#include "session/trip_session.h"
#include "support/extended_near.h"
#include "support/file_test_support.h"

namespace ordax {
namespace {

struct NoMemo final : LogMemo {
  std::vector<std::string> MemoLines() const override { return {}; }
  void SetMemoLines(const std::vector<std::string>&) override {}
};

// A keypad that runs `Type` on each form it is shown, as the co-driver types.
struct ScriptedKeypad final : KeypadHost {
  void ShowModal(KeypadForm& form) override {
    ++Shown;
    if (Type) Type(form);
  }
  std::function<void(KeypadForm&)> Type;
  int Shown = 0;
};

struct NoQuestion final : Confirmation {
  bool AskYesCancel(std::string_view) override { return false; }
};

struct CountingBeeper final : Beeper {
  void Beep() override { ++Count; }
  int Count = 0;
};

// One session on the Reg page, its data folder in a scratch folder, fed $GPRMC
// at 1 Hz going north from 35.5 N; a tick follows every fix.
class RegZoneTest : public ::testing::Test {
 protected:
  RegZoneTest() : clock_(EncodeDate(2011, 5, 20), 0), session_(clock_, sink_, "https://m") {
    session_.UseDataFolder(dir_.Path());
    session_.Regularity().SetBeeper(&beeper_);
    session_.Regularity().SetNotices(&notices_);
    session_.PageControl1Change(kPageReg, memo_);
    const FixGuard guard(session_.State());
    session_.State().TimeZoneBias = 0;
    session_.State().GpsConnected = true;
  }
  // Three averages: 36 km/h (10 m/s) from the start, 18 from 0.10 km, 72 from 0.30 km.
  void TypeTable() {
    keypad_.Type = [](KeypadForm& f) {
      for (auto [km, kmh] : {std::pair{"0", "36"}, {"0.1", "18"}, {"0.30", "72"}}) {
        f.SetText("EditRegKm", km);
        f.SetText("EditRegAve", kmh);
        EXPECT_EQ(f.AddRow(f), "");
      }
    };
    Press("SpeedButtonRegTable");
  }
  void Press(std::string_view control, std::function<void(KeypadForm&)> type = nullptr) {
    if (type) keypad_.Type = std::move(type);
    session_.Press(control, keypad_, ask_);
  }
  void Type(std::string text) {
    keypad_.Type = [text](KeypadForm& f) { f.Fields[0].Text = text; };
  }
  // A fix at local time `t` (seconds of day), `north` metres north of the last.
  void Fix(double t, double north = 0) {
    lat_ += north / 111132.9L;
    clock_.Set(EncodeDate(2011, 5, 20) + t / 86400);
    session_.ProcessSentence(testing::Rmc(t, lat_, 136.25L, 20, 0));
    session_.TimerCycleTimer(session_.SelectedPage());
  }
  RallyState& S() { return session_.State(); }
  std::string Caption(std::string_view name) { return session_.View().Get(name)->Caption; }
  Rgb Color(std::string_view name) { return session_.View().Get(name)->Color; }
  std::vector<std::string> Log() const { return session_.Log().Lines(); }

  test::ScratchFolder dir_;
  ManualClock clock_;
  test::RecordingSink sink_;
  test::RecordingSink notices_;
  TripSession session_;
  NoMemo memo_;
  ScriptedKeypad keypad_;
  NoQuestion ask_;
  CountingBeeper beeper_;
  long double lat_ = 35.5L;
};

TEST_F(RegZoneTest, ArmedForTheNextMinuteTheTickStartsTheZoneAtIt) {
  TypeTable();
  EXPECT_EQ(test::ReadBytes(dir_ / "ORDAXcarReg.txt"), "0.00,36.0\r\n0.10,18.0\r\n0.30,72.0\r\n");
  Fix(36045);
  Fix(36050);
  {
    const FixGuard g(S());
    S().CountDir = -1;
  }
  std::string proposed;
  Press("SpeedButtonRegSta", [&](KeypadForm& f) { proposed = f.Fields[0].Text; });
  EXPECT_EQ(proposed, "1001");
  EXPECT_EQ(S().RegPhase, kRegArmed);
  EXPECT_EQ(Log()[0], "<<REG>>");
  EXPECT_EQ(Log()[2], "0.00km 36.0km/h 0.10km 18.0km/h 0.30km 72.0km/h");
  Fix(36059, 10);
  EXPECT_EQ(Caption("PanelRegTm"), "0:01.0 ");  // the countdown
  EXPECT_EQ(beeper_.Count, 0);
  Fix(36060.2, 10);
  EXPECT_EQ(S().RegPhase, kRegRunning);
  EXPECT_EQ(S().CountDir, 1);  // counts up from the start
  EXPECT_EQ(S().RegTrip, 0);
  EXPECT_EQ(Log()[0], "<<REG STA>>");
  EXPECT_EQ(beeper_.Count, 1);
  EXPECT_EQ(Caption("PanelRegSta"), "10:01:00");
  EXPECT_EQ(Caption("PanelRegTm"), "0:00.2 ");
  EXPECT_EQ(Caption("PanelRegAve"), "36.0 ");
  EXPECT_EQ(Caption("PanelRegNext"), "0.10 km \u2192 18.0 in 0:10");
}

// The zone distance takes the counted step in road-book km, whatever the stage
// does with it: a "jrc" finish in the same fix stops the liaison's step only.
TEST_F(RegZoneTest, TheZoneDistanceCountsWithKAndTheDirection) {
  TypeTable();
  Fix(36000);
  Press("SpeedButtonRegSta", [](KeypadForm& f) { f.Fields[0].Text = ""; });
  ASSERT_EQ(S().RegPhase, kRegRunning);
  {
    const FixGuard g(S());
    S().MapK = 1.25L;
    S().SsPhase = 2;
    S().SsFinRequest = true;
    S().SsFinPressTime = clock_.Now();
  }
  Fix(36001, 100);
  EXPECT_EXT_NEAR(S().RegTrip, S().StepDist / 1.25L, 1e-15L);
  EXPECT_EXT_NEAR(S().RegTrip, 0.08, 1e-6L);
  const Extended before = S().RegTrip;
  Press("SpeedButtonMinus");
  Fix(36002, 50);
  EXPECT_EXT_NEAR(S().RegTrip, before - 0.04L, 1e-6L);
  Press("SpeedButtonNeutral");
  Fix(36003, 50);
  EXPECT_EXT_NEAR(S().RegTrip, before - 0.04L, 1e-6L);
}

TEST_F(RegZoneTest, AStartWithoutATimeStartsOnTheLastFix) {
  TypeTable();
  Fix(36000);
  Fix(36001.4, 10);
  Press("SpeedButtonRegSta", [](KeypadForm& f) { f.Fields[0].Text = " "; });
  EXPECT_EQ(S().RegPhase, kRegRunning);
  EXPECT_EXT_NEAR(S().RegStartTime, 36001.4L, 1e-9L);
  EXPECT_EQ(Log()[0], "<<REG STA>>");
  EXPECT_EQ(beeper_.Count, 1);
  Fix(36002.4, 10);
  EXPECT_EXT_NEAR(S().RegTime, 1, 1e-9L);
  EXPECT_EXT_NEAR(S().RegTrip, 0.01L, 1e-6L);
  EXPECT_EXT_NEAR(S().RegDiff, 0, 1e-3L);  // 10 m in a second is 36 km/h
  EXPECT_EQ(Caption("PanelRegDiff"), "0.0 ");
}

TEST_F(RegZoneTest, StartsThatCannotGoAheadDoNothingOrSayWhy) {
  Fix(36000);
  Press("SpeedButtonRegSta", [](KeypadForm&) { ADD_FAILURE() << "no dialog without a table"; });
  EXPECT_EQ(S().RegPhase, kRegNone);
  ASSERT_EQ(notices_.Errors.size(), 1u);
  EXPECT_NE(notices_.Errors[0].find("平均速度表"), std::string::npos);
  TypeTable();
  {
    const FixGuard g(S());
    S().GpsConnected = false;
  }
  const int shown = keypad_.Shown;
  Press("SpeedButtonRegSta");
  EXPECT_EQ(keypad_.Shown, shown);
  EXPECT_EQ(S().RegPhase, kRegNone);
}

// The start minute comes while the dialog is open: the tick starts the zone
// and what was typed is too late.
TEST_F(RegZoneTest, TheZoneStartedWhileTheDialogWasOpenKeepsItsStart) {
  TypeTable();
  Fix(36050);
  Press("SpeedButtonRegSta", [&](KeypadForm& f) {
    Fix(36060, 5);
    f.Fields[0].Text = "1005";
  });
  EXPECT_EQ(S().RegPhase, kRegRunning);
  EXPECT_EQ(S().RegStartMin, 1);
  EXPECT_EQ(S().RegStartTime, 36060);
}

TEST_F(RegZoneTest, NudgesAndSetKmLogTheOldAndNewDistance) {
  TypeTable();
  Fix(36000);
  Press("SpeedButtonRegPlus");  // no zone: nothing
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(S().RegTrip, 0);
  Type("");
  Press("SpeedButtonRegSta");
  Fix(36001, 20);
  Press("SpeedButtonRegPlus");
  EXPECT_EXT_NEAR(S().RegTrip, 0.03L, 1e-6L);
  EXPECT_EQ(Log()[0], "<<REG(replace)>>");
  EXPECT_EQ(Log()[1], "0.020km -> 0.030km");
  EXPECT_EQ(Log()[2], "+10m 10:00:01");
  Press("SpeedButtonRegMinus");
  Press("SpeedButtonRegMinus");
  EXPECT_EXT_NEAR(S().RegTrip, 0.01L, 1e-6L);
  EXPECT_EQ(Log()[1], "0.020km -> 0.010km");
  // The road-book point is passed when the dialog opens; the car drives 40 m
  // while the distance is typed, and those count on top.
  Press("SpeedButtonRegKm", [&](KeypadForm& f) {
    EXPECT_EQ(f.Fields[0].Text, "0.01");
    Fix(36002, 40);
    f.Fields[0].Text = "0.25";
  });
  EXPECT_EXT_NEAR(S().RegTrip, 0.29L, 1e-6L);
  EXPECT_EQ(Log()[1], "0.050km -> 0.290km");
  EXPECT_EQ(Log()[2], "km=0.25 10:00:02");
  // A typing error moves nothing.
  const std::size_t lines = Log().size();
  for (const char* bad : {"", "x", "-1", "10000", "1e2"}) {
    Press("SpeedButtonRegKm", [bad](KeypadForm& f) { f.Fields[0].Text = bad; });
  }
  EXPECT_EXT_NEAR(S().RegTrip, 0.29L, 1e-6L);
  EXPECT_EQ(Log().size(), lines);
  EXPECT_EQ(notices_.Errors.size(), 5u);
}

TEST_F(RegZoneTest, TheFinishLogsTheZoneAndAddsItsRow) {
  TypeTable();
  Fix(36000);
  Type("");
  Press("SpeedButtonRegSta");
  for (int i = 1; i <= 10; ++i) Fix(36000 + i, 10);  // on time to 0.10 km
  for (int i = 11; i <= 20; ++i) Fix(36000 + i, 6);  // at 21.6 km/h where 18 is set
  Press("SpeedButtonRegFin");
  EXPECT_EQ(S().RegPhase, kRegNone);
  EXPECT_EQ(S().RegNo, 1);
  EXPECT_EXT_NEAR(S().RegTime, 20, 1e-9L);
  EXPECT_EXT_NEAR(S().RegIdeal, 22, 1e-3L);  // 10 s + 60 m at 5 m/s
  EXPECT_EXT_NEAR(S().RegDiff, 2, 1e-3L);
  EXPECT_EQ(Log()[0], "<<REG FIN>>");
  EXPECT_EQ(Log()[1], "No.1 10:00:20.0 0:20.0");
  EXPECT_EQ(Log()[2].substr(0, 33), "IDEAL=0:22.0 DIFF=+2.0s 0.160km (");
  const std::vector<std::string> rows =
      test::CrLfLines(test::ReadBytes(dir_ / "ORDAXcarRegRes.txt"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], "1,10:00:00.0,0:20.0,0:22.0,+2.0,0.16");
  // The page keeps the finished zone; a second finish does nothing.
  Fix(36021, 6);
  EXPECT_EQ(Caption("PanelRegDiff"), "+2.0 ");
  EXPECT_EQ(Color("PanelRegDiff"), kYellow);
  const std::size_t lines = Log().size();
  Press("SpeedButtonRegFin");
  EXPECT_EQ(Log().size(), lines);
}

// One beep 5 s of ideal time before each change, none for a change nudged past
// or come back to.
TEST_F(RegZoneTest, ABeepComesFiveSecondsBeforeEachChange) {
  TypeTable();
  Fix(36000);
  Type("");
  Press("SpeedButtonRegSta");
  EXPECT_EQ(beeper_.Count, 1);
  Fix(36001, 40);  // 4 s of ideal time: 6 s to the change at 0.10 km
  EXPECT_EQ(beeper_.Count, 1);
  Fix(36002, 11);  // 4.9 s to go
  EXPECT_EQ(beeper_.Count, 2);
  Fix(36003, 1);
  Press("SpeedButtonRegMinus");
  Fix(36004, 0);
  EXPECT_EQ(beeper_.Count, 2);
  // Past 0.10 km the next change is 0.30 km, 40 s of ideal time away at 18 km/h;
  // nudged to 0.29 km it is 2 s away.
  Press("SpeedButtonRegKm", [](KeypadForm& f) { f.Fields[0].Text = "0.29"; });
  Fix(36005, 0);
  EXPECT_EQ(beeper_.Count, 3);
  Press("SpeedButtonRegKm", [](KeypadForm& f) { f.Fields[0].Text = "0.5"; });
  Press("SpeedButtonRegKm", [](KeypadForm& f) { f.Fields[0].Text = "0.29"; });
  Fix(36006, 0);
  EXPECT_EQ(beeper_.Count, 3);
  // Off by the setting: nothing sounds.
  Press("SpeedButtonRegBeep");
  EXPECT_FALSE(session_.WindowSettings().RegBeep);
  EXPECT_EQ(Caption("SpeedButtonRegBeep"), "Beep off");
  Press("SpeedButtonRegFin");
  Type("");
  Press("SpeedButtonRegSta");
  EXPECT_EQ(S().RegPhase, kRegRunning);
  EXPECT_EQ(beeper_.Count, 3);
}

TEST_F(RegZoneTest, TheTableDialogRefusesRowsAndKeepsWhatItTook) {
  std::vector<std::string> refusals;
  Press("SpeedButtonRegTable", [&](KeypadForm& f) {
    EXPECT_EQ(f.Text("EditRegKm"), "0.00");  // the first row is from the start
    for (auto [km, kmh] : {std::pair{"0", "40"}, {"2", "0"}, {"0", "45"}, {"1.5", "45"}}) {
      f.SetText("EditRegKm", km);
      f.SetText("EditRegAve", kmh);
      refusals.push_back(f.AddRow(f));
    }
  });
  ASSERT_EQ(refusals.size(), 4u);
  EXPECT_EQ(refusals[0], "");
  EXPECT_NE(refusals[1], "");
  EXPECT_NE(refusals[2], "");
  EXPECT_EQ(refusals[3], "");
  ASSERT_EQ(session_.Regularity().Table().Count(), 2u);
  EXPECT_EQ(test::ReadBytes(dir_ / "ORDAXcarReg.txt"), "0.00,40.0\r\n1.50,45.0\r\n");
  // "Del" on every row empties the table, and its file with it.
  Press("SpeedButtonRegTable", [](KeypadForm& f) {
    EXPECT_EQ(f.Rows.size(), 2u);
    f.Rows.clear();
  });
  EXPECT_TRUE(session_.Regularity().Table().Empty());
  EXPECT_EQ(test::ReadBytes(dir_ / "ORDAXcarReg.txt"), "");
  EXPECT_TRUE(sink_.Errors.empty());
}

TEST_F(RegZoneTest, ABadTableFileIsNamedAndTheZoneHasNoTable) {
  test::WriteBytes(dir_ / "ORDAXcarReg.txt", "0,40\r\n1,40\r\n0.5,40\r\n");
  session_.UseDataFolder(dir_.Path());
  EXPECT_TRUE(session_.Regularity().Table().Empty());
  ASSERT_EQ(sink_.Errors.size(), 1u);
  EXPECT_NE(sink_.Errors[0].find("3行目"), std::string::npos);
  // The exit leaves the file for the co-driver to mend.
  EXPECT_TRUE(session_.SaveDataFolderFilesAtExit());
  EXPECT_EQ(test::ReadBytes(dir_ / "ORDAXcarReg.txt"), "0,40\r\n1,40\r\n0.5,40\r\n");
}

TEST(RegPanels, TheDifferenceIsColouredAsShown) {
  struct Case {
    long long tenths;
    Rgb color;
  } cases[] = {{0, kLime},     {10, kLime}, {-10, kLime}, {11, kYellow},
               {-50, kYellow}, {51, kRed},  {-51, kRed},  {LLONG_MIN + 1, kRed}};
  for (const Case& c : cases) EXPECT_EQ(RegPanels::DiffColor(c.tenths), c.color) << c.tenths;
}

// Every number of the state at its most absurd: the Reg page never shows a NaN
// and the tick goes on.
TEST_F(RegZoneTest, AbsurdStateNeverBreaksTheRegPage) {
  TypeTable();
  const Extended reals[] = {std::numeric_limits<Extended>::quiet_NaN(),
                            std::numeric_limits<Extended>::infinity(),
                            -std::numeric_limits<Extended>::infinity(),
                            1e4000L,
                            -1e4000L,
                            9.3e18L};
  for (Extended v : reals) {
    for (int phase = 0; phase < 3; ++phase) {
      {
        const FixGuard g(S());
        for (const StateField& f : ScalarFields()) {
          if (auto* m = std::get_if<Extended RallyState::*>(&f.Member)) S().** m = v;
        }
        S().RegPhase = phase;
        S().GpsConnected = false;  // refreshed in every tick
      }
      session_.TimerCycleTimer(kPageReg);
      for (ViewSet::Id id : session_.Regularity().Controls()) {
        const std::string& c = session_.View()[id].Caption;
        EXPECT_EQ(c.find("nan"), std::string::npos) << session_.View().Name(id) << " " << c;
        EXPECT_EQ(c.find("inf"), std::string::npos) << session_.View().Name(id) << " " << c;
        // The speed is written as the Stg page writes it; the zone's own figures
        // stay short.
        if (session_.View().Name(id) != "PanelRegCurSpd") {
          EXPECT_LT(c.size(), 40u) << session_.View().Name(id) << " " << c;
        }
      }
    }
  }
  EXPECT_TRUE(sink_.Errors.empty());
}

}  // namespace
}  // namespace ordax
