#include <gtest/gtest.h>

#include <set>

#include "files/text_file.h"
#include "session/trip_session.h"
#include "support/file_test_support.h"
#include "support/settings_lines.h"

namespace ordax {
namespace {

// Leaves the scripted texts in the form's fields, in focus order, and notes
// whether FixLock was free while the dialog was up.
class ScriptedKeypad final : public KeypadHost {
 public:
  // The state is kept by reference, so it must outlive the keypad.
  explicit ScriptedKeypad(RallyState& s) : state_(s) {}
  void ShowModal(KeypadForm& form) override {
    ++Shown;
    const bool free = state_.FixLock.try_lock();
    if (free) state_.FixLock.unlock();
    // Once the lock was found held, LockFree stays false, so one check at the end covers each
    // dialog shown.
    LockFree = LockFree && free;
    // Fields beyond the scripted texts keep what the form put there.
    for (std::size_t i = 0; i < Texts.size() && i < form.Fields.size(); ++i) {
      form.Fields[i].Text = Texts[i];
    }
  }
  std::vector<std::string> Texts;
  int Shown = 0;
  bool LockFree = true;

 private:
  RallyState& state_;
};

class ScriptedAnswer final : public Confirmation {
 public:
  bool AskYesCancel(std::string_view question) override {
    Asked.emplace_back(question);
    return Yes;
  }
  // The answer is cancel unless a test sets this.
  bool Yes = false;
  std::vector<std::string> Asked;
};

class CommandDispatch : public ::testing::Test {
 protected:
  CommandDispatch()
      : clock_(EncodeDateTime({2024, 5, 18, 10, 5, 20, 0})),
        session_(clock_, sink_, "https://m"),
        keypad_(session_.State()) {
    const FixGuard guard(session_.State());
    RallyState& s = session_.State();
    s.GpsConnected = true;
    s.GpsHour = 10;
    s.GpsMin = 5;
    s.GpsSec = 20;
  }
  bool Press(std::string_view control) { return session_.Press(control, keypad_, answer_); }

  // Declaration order matters: the session is built from the clock and the sink, and the keypad
  // from the session's state.
  ManualClock clock_;
  test::RecordingSink sink_;
  TripSession session_;
  ScriptedKeypad keypad_;
  ScriptedAnswer answer_;
};

// The seen set catches a second entry with the same gesture and name, which a lookup could never
// reach. Comparing addresses proves that the lookup returns that very entry. Each key must also
// lead to a command in the table.
TEST_F(CommandDispatch, EveryNameIsFoundOnceForItsGestureAndUnknownNamesAreRefused) {
  std::set<std::pair<Gesture, std::string_view>> seen;
  for (const CommandEntry& e : CommandTable()) {
    EXPECT_TRUE(seen.insert({e.What, e.Control}).second) << e.Control;
    EXPECT_EQ(FindCommand(e.What, e.Control), &e);
  }
  for (const KeyRow& row : KeyTable()) {
    EXPECT_NE(FindCommand(row.Command.Kind, row.Command.Control), nullptr) << row.Command.Control;
  }
  EXPECT_FALSE(Press("SpeedButtonNope"));
  EXPECT_FALSE(Press("Panel11"));  // a double-click panel, not a button
  EXPECT_FALSE(session_.DblClick("SpeedButtonSta", 0, keypad_, answer_));
}

TEST_F(CommandDispatch, ADialogCommandRunsBothHalvesWithTheDialogShownUnlocked) {
  // The texts fill the start time, stage distance, TC distance and TC minutes: 1010 becomes 36600
  // s and 20 becomes 1200 s.
  keypad_.Texts = {"1010", "5.60", "3.25", "20"};
  ASSERT_TRUE(Press("SpeedButtonSta"));
  EXPECT_EQ(keypad_.Shown, 1);
  EXPECT_TRUE(keypad_.LockFree);
  const RallyState& s = session_.State();
  EXPECT_EQ(s.SsPhase, 1);
  EXPECT_EQ(s.SsStartTime, 36600);
  EXPECT_EQ(s.SsDist, 5.6L);
  EXPECT_EQ(s.TcTime, 1200);
  EXPECT_EQ(s.TcDist, 3.25L);
  EXPECT_EQ(session_.Log().Lines()[1], "10:10 5.60km");

  // Refused by its guard: no dialog.
  {
    // The scope releases the lock before the presses below.
    const FixGuard guard(session_.State());
    session_.State().SsPhase = 2;
  }
  // In phase 2 both presses are still accepted as known commands, but neither opens the keypad, so
  // the count stays at 1.
  ASSERT_TRUE(Press("SpeedButtonTc"));
  ASSERT_TRUE(Press("SpeedButtonSta"));
  EXPECT_EQ(keypad_.Shown, 1);
}

// A press hides the mark button for a short flash. Until it returns, a touch is accepted without
// effect, while RunCommand, the way a key takes, does not look at visibility and marks again.
TEST_F(CommandDispatch, AHiddenButtonCannotBeTouchedButItsKeyStillActs) {
  ASSERT_TRUE(Press("SpeedButtonMark"));
  const Timestamp first = session_.State().MarkPressTime;
  EXPECT_FALSE(session_.View().Get("SpeedButtonMark")->Visible);
  // Timestamps count days, so 0.2 / 86400 is 0.2 seconds.
  clock_.Set(first + 0.2 / 86400);
  ASSERT_TRUE(Press("SpeedButtonMark"));
  EXPECT_EQ(session_.State().MarkPressTime, first);
  ASSERT_TRUE(session_.RunCommand(Gesture::Press, "SpeedButtonMark", 0, keypad_, answer_));
  EXPECT_EQ(session_.State().MarkPressTime, clock_.Now());
  // After the flash the button is back.
  for (int i = 0; i < 10; ++i) session_.TimerCycleTimer(session_.SelectedPage());
  EXPECT_TRUE(session_.View().Get("SpeedButtonMark")->Visible);
}

TEST_F(CommandDispatch, RuleSetButtonsAndTheirStateAfterStartUp) {
  ASSERT_TRUE(Press("SpeedButtonWrc"));
  EXPECT_TRUE(session_.State().FiaRules);
  EXPECT_TRUE(session_.View().Get("SpeedButtonWrc")->Down);
  ASSERT_TRUE(Press("SpeedButtonJrc"));
  EXPECT_TRUE(session_.View().Get("SpeedButtonJrc")->Down);

  test::ScratchFolder dir;
  test::WriteSettingsFile(dir.Path(), dir.Path(), {{"FiaRules", "1"}, {"HeadUp", "0"}});
  ManualClock clock(EncodeDateTime({2024, 5, 18, 8, 0, 0, 0}));
  TripSession started(clock, sink_, "https://m");
  // The jrc button is down by default. StartUp must bring the buttons in line with the FiaRules it
  // loads, or the view would show the wrong rule set.
  EXPECT_TRUE(started.View().Get("SpeedButtonJrc")->Down);
  started.StartUp(dir.Path());
  EXPECT_TRUE(started.State().FiaRules);
  EXPECT_TRUE(started.View().Get("SpeedButtonWrc")->Down);
  EXPECT_FALSE(started.View().Get("SpeedButtonJrc")->Down);
}

TEST_F(CommandDispatch, ClrAsksAndOnYesRewritesTheResultsFile) {
  test::ScratchFolder dir;
  session_.UseDataFolder(dir.Path());
  session_.Results().SetCell(ResultsTable::kNo, 1, "1");
  session_.Results().SetCell(ResultsTable::kTime, 1, "3:49.8");
  answer_.Yes = false;
  // Cancel still counts as a handled press, but neither the table nor the disk may change.
  ASSERT_TRUE(Press("ButtonSsDatClr"));
  EXPECT_EQ(answer_.Asked, (std::vector<std::string>{"データをクリアしますか?"}));
  EXPECT_EQ(session_.Results().Cell(ResultsTable::kNo, 1), "1");
  EXPECT_FALSE(test::Exists(dir / "ORDAXcarDat.txt"));
  answer_.Yes = true;
  ASSERT_TRUE(Press("ButtonSsDatClr"));
  EXPECT_EQ(session_.Results().Cell(ResultsTable::kNo, 1), "");
  // After the clear, the file holds just the heading line, so the old rows cannot come back at the
  // next load.
  EXPECT_EQ(test::CrLfLines(test::ReadBytes(dir / "ORDAXcarDat.txt")),
            (std::vector<std::string>{"No.,Time,Total,Dist,AVE,MAX,Note"}));
  EXPECT_TRUE(sink_.Errors.empty());
}

TEST_F(CommandDispatch, DirectionAndTotalTripButtonsOfBothPages) {
  ASSERT_TRUE(Press("SpeedButtonMinus"));
  EXPECT_EQ(session_.State().CountDir, -1);
  EXPECT_EQ(session_.Buttons().Down, -1);
  ASSERT_TRUE(Press("SpeedButtonNeutral"));
  EXPECT_EQ(session_.State().CountDir, 0);
  ASSERT_TRUE(Press("SpeedButtonPlus"));
  EXPECT_EQ(session_.State().CountDir, 1);
  for (const char* button : {"SpeedButtonTrip1", "SpeedButtonTrip12"}) {
    // A value other than zero goes in before each press, so the second button cannot pass on the
    // first one's reset.
    session_.State().TotalTrip1 = 5;
    ASSERT_TRUE(Press(button));
    EXPECT_EQ(session_.State().TotalTrip1, 0) << button;
  }
  for (const char* button : {"SpeedButtonTrip2", "SpeedButtonTrip22"}) {
    session_.State().TotalTrip2 = 5;
    ASSERT_TRUE(Press(button));
    EXPECT_EQ(session_.State().TotalTrip2, 0) << button;
  }
}

}  // namespace
}  // namespace ordax
