/*
 * Checks how lines of an action script become Action records, at three levels. ParseActionLine
 * takes one line and gives the time in milliseconds of the day and the Action, or false and an
 * error text. ParseActions works through a list of lines and carries state from one to the next:
 * the time so far, the page shown and a dialog that is still open. LoadActionFile fills the same
 * kind of list from a path. Tables of cases run in loops, so a new command or refusal usually
 * needs a row here rather than a new test.
 */
#include "replay/action_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "replay/replay_clock.h"
#include "replay_test_util.h"

namespace ordax {
namespace {

// Pins the accepted spellings and what each one stores. The part after the point is a decimal
// fraction of a second, not a count of milliseconds: 09:40:00.5 is 34800000 + 500, and .25 adds
// 250. For set, the text is split at the first "=" and the blanks around it go, so "PathKind=RECC
// a=b" keeps "RECC a=b"; the value stays text in Text while Value stays 0. A page is stored as its
// place in the order Stg, Recc, GPS, Log, Data, which makes Data 4.
TEST(ParseActionLine, EveryCommandWithItsArguments) {
  using K = Action::Kind;
  // A null field means that the action must carry no Field at all.
  struct Case {
    const char* line;
    int64_t ms;
    K kind;
    Integer value;
    const char* field;
    const char* text;
  } cases[] = {
      {"09:40:00.000 mark", 34800000, K::Mark, 0, nullptr, ""},
      {"09:40:00.5 map", 34800500, K::Map, 0, nullptr, ""},
      {"09:40:00.25 trip", 34800250, K::Trip, 0, nullptr, ""},
      {"23:59:59.999 ssfin", 86399999, K::SsFin, 0, nullptr, ""},
      {"00:00:00 reccfin", 0, K::ReccFin, 0, nullptr, ""},
      {"10:00:00.000 dir +", 36000000, K::Direction, 1, nullptr, ""},
      {"10:00:00.000  dir\tN ", 36000000, K::Direction, 0, nullptr, ""},
      {"10:00:00.000 dir -", 36000000, K::Direction, -1, nullptr, ""},
      {"10:00:00.000 simulate on", 36000000, K::Simulate, 1, nullptr, ""},
      {"10:00:00.000 simulate off", 36000000, K::Simulate, 0, nullptr, ""},
      {"10:00:00.000 set SsPhase=2", 36000000, K::Set, 0, "SsPhase", "2"},
      {"10:00:00.000 set SsStartTime = 36000", 36000000, K::Set, 0, "SsStartTime", "36000"},
      {"10:00:00.000 set FiaRules=1", 36000000, K::Set, 0, "FiaRules", "1"},
      {"10:00:00.000 set SsDist=-12.5", 36000000, K::Set, 0, "SsDist", "-12.5"},
      {"10:00:00.000 set CountDir=-1", 36000000, K::Set, 0, "CountDir", "-1"},
      {"10:00:00.000 set PathKind=RECC a=b", 36000000, K::Set, 0, "PathKind", "RECC a=b"},
      {"10:00:00.000 set SsPathFileName=", 36000000, K::Set, 0, "SsPathFileName", ""},
      {"10:00:00.000 page Stg", 36000000, K::Page, 0, nullptr, ""},
      {"10:00:00.000 page Data", 36000000, K::Page, 4, nullptr, ""},
      {"10:00:00.000 headup off", 36000000, K::HeadUp, 0, nullptr, ""},
      {"10:00:00.000 headup on", 36000000, K::HeadUp, 1, nullptr, ""},
      {"10:00:00.000 show", 36000000, K::Show, 0, nullptr, ""},
  };
  for (const Case& c : cases) {
    // Starts at -1 because the midnight row expects 0; a parser that never wrote the time would
    // otherwise pass there.
    int64_t ms = -1;
    Action a;
    std::string error;
    // Stops the test on a refusal, as the checks below would then read an Action that was not
    // filled in.
    ASSERT_TRUE(ParseActionLine(c.line, ms, a, error)) << c.line << ": " << error;
    EXPECT_EQ(ms, c.ms) << c.line;
    EXPECT_EQ(a.What, c.kind) << c.line;
    EXPECT_EQ(a.Value, c.value) << c.line;
    // Both sides become std::string so that characters are compared and not addresses. Null is
    // turned into "" first, since building a std::string from a null pointer is undefined.
    EXPECT_EQ(std::string(a.Field == nullptr ? "" : a.Field->Name),
              std::string(c.field == nullptr ? "" : c.field))
        << c.line;
    EXPECT_EQ(a.Text, c.text) << c.line;
  }
}

// Each row is a line that must be refused, with a part of the error it must give. Several rows sit
// just beside an accepted form: hours need two digits and stop before 24, a fraction has one to
// three digits, and command, page and field names are case-sensitive. Numbers are held to the type
// of the field, so GpsHour refuses -1 and 65536, SsPhase refuses 1.5, and SsDist takes -12.5 but
// not -12.5e0. An empty value is refused for SsPhase and SsStartTime, though the text field
// SsPathFileName accepts it.
TEST(ParseActionLine, RejectsBadTimesCommandsFieldsAndValues) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"9:40:00 mark", "bad time"},
      {"24:00:00 mark", "bad time"},
      {"10:60:00 mark", "bad time"},
      {"10:00:60 mark", "bad time"},
      {"10:00:00.1234 mark", "bad time"},
      {"10:00:00. mark", "bad time"},
      {"10:00:00,5 mark", "bad time"},
      {"mark", "bad time"},
      {"10:00:00", "missing command"},
      {"10:00:00 Mark", "unknown command \"Mark\""},
      {"10:00:00 press mark", "no press handler on \"mark\""},
      {"10:00:00 press", "press wants a control"},
      {"10:00:00 dblclick SpeedButtonSta", "no dblclick handler on \"SpeedButtonSta\""},
      {"10:00:00 press PanelSSsta", "no press handler"},
      {"10:00:00 press SpeedButtonSta 1 2 3 4 5", "has 4 field(s), got 5 texts"},
      {"10:00:00 press SpeedButtonTc 1 2 3 4", "has 3 field(s), got 4 texts"},
      {"10:00:00 dblclick PanelSSsta 1 2", "has 1 field(s), got 2 texts"},
      {"10:00:00 dblclick PanelMapTripStack 1 2 3", "has 2 field(s)"},
      {"10:00:00 press SpeedButtonMark now", "opens no dialog"},
      {"10:00:00 press SpeedButtonMark wait=3", "opens no dialog"},
      {"10:00:00 press SpeedButtonSta 1010 wait=3", "wait= comes first"},
      {"10:00:00 press SpeedButtonSta wait=x", "wait= wants seconds"},
      {"10:00:00 press SpeedButtonSta wait=-1", "wait= wants seconds"},
      {"10:00:00 press SpeedButtonSta wait=", "wait= wants seconds"},
      {"10:00:00 press SpeedButtonTc od=9.80", "no K calculator"},
      {"10:00:00 press ButtonSsDatClr", "answer yes or no"},
      {"10:00:00 press ButtonSsDatClr maybe", "answer yes or no"},
      {"10:00:00 press ButtonSsDatClr yes no", "answer yes or no"},
      {"10:00:00 dblclick StringGridSs", "wants a row from 1 to 50"},
      {"10:00:00 dblclick StringGridSs 0", "wants a row"},
      {"10:00:00 dblclick StringGridSs 51 1234.5", "wants a row"},
      {"10:00:00 key", "key wants"},
      {"10:00:00 key F1", "key wants"},
      {"10:00:00 key Tab", "key wants"},
      {"10:00:00 key Cmd+S", "key wants"},
      {"10:00:00 key Ctrl+Ctrl+A", "Ctrl+ twice"},
      {"10:00:00 mark now", "takes no argument"},
      {"10:00:00 dir", "dir wants"},
      {"10:00:00 dir n", "dir wants"},
      {"10:00:00 dir + -", "one argument"},
      {"10:00:00 simulate", "simulate wants"},
      {"10:00:00 simulate yes", "simulate wants"},
      {"10:00:00 page", "page wants Stg, Recc, GPS, Log, Data, Reg or Big"},
      {"10:00:00 page stg", "page wants"},
      {"10:00:00 page Log Data", "one argument"},
      {"10:00:00 headup", "headup wants on or off"},
      {"10:00:00 show all", "takes no argument"},
      {"10:00:00 set SsPhase", "Field=value"},
      {"10:00:00 set NoSuchField=1", "unknown field \"NoSuchField\""},
      {"10:00:00 set ssphase=1", "unknown field"},
      {"10:00:00 set SsPhase=two", "bad value \"two\" for SsPhase"},
      {"10:00:00 set SsPhase=1.5", "bad value"},
      {"10:00:00 set SsPhase=", "bad value"},
      {"10:00:00 set FiaRules=2", "bad value"},
      {"10:00:00 set GpsHour=-1", "bad value"},
      {"10:00:00 set GpsHour=65536", "bad value"},
      {"10:00:00 set SsStartTime=10:00", "bad value"},
      {"10:00:00 set SsStartTime=", "bad value"},
      {"10:00:00 set SsDist=1e5000", "bad value"},
      {"10:00:00 set SsDist=nan", "bad value"},
      {"10:00:00 set SsDist=-12.5e0", "bad value"},
      {"10:00:00 set SsDist=inf", "bad value"},
  };
  // The parser gets a view with an explicit length here, while the table of accepted lines passes
  // C strings; the bytes behind this view are not followed by a zero, so the parser has to stop by
  // length.
  for (const Case& c : cases) {
    // Each line in a buffer that ends with it, so that a read past the view's
    // end shows in the sanitizer build.
    const std::size_t n = std::strlen(c.line);
    const auto exact = std::make_unique<char[]>(n);
    std::memcpy(exact.get(), c.line, n);
    int64_t ms = 0;
    Action a;
    std::string error;
    EXPECT_FALSE(ParseActionLine(std::string_view(exact.get(), n), ms, a, error)) << c.line;
    // Looks for the message anywhere in the error, so the wording around it may change without
    // touching the table. The time and the action are not looked at after a refusal.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.line << " -> " << error;
  }
}

// Covers press and dblclick, whose arguments depend on the control named. A leading wait= is
// turned from seconds into milliseconds (45 gives 45000, 0.25 gives 250) and does not appear among
// the texts. The row of StringGridSs is taken off as well, so "3 12345.6" gives Row 3 and one
// text. What is left goes into Texts as written: "=", "''" and "od=9.80" are not interpreted at
// this stage. Fewer texts than the dialog has fields are accepted, even none, as SpeedButtonTc
// shows.
TEST(ParseActionLine, CommandsOnControlsWithTheirAnswers) {
  using K = Action::Kind;
  struct Case {
    const char* line;
    K kind;
    const char* control;
    int row;
    Asks dialog;
    int64_t waitMs;
    std::vector<std::string> texts;
  } const cases[] = {
      {"10:05:10 press SpeedButtonSta 1010 5.60 3.25 20",
       K::Press,
       "SpeedButtonSta",
       0,
       Asks::SsStartDialog,
       0,
       {"1010", "5.60", "3.25", "20"}},
      {"10:05:10 press SpeedButtonSta wait=45 = '' x",
       K::Press,
       "SpeedButtonSta",
       0,
       Asks::SsStartDialog,
       45000,
       {"=", "''", "x"}},
      {"10:05:10 press SpeedButtonTc wait=0.25",
       K::Press,
       "SpeedButtonTc",
       0,
       Asks::TcDialog,
       250,
       {}},
      {"10:05:10 press SpeedButtonMark", K::Press, "SpeedButtonMark", 0, Asks::Nothing, 0, {}},
      {"10:05:10 press ButtonSsDatClr no",
       K::Press,
       "ButtonSsDatClr",
       0,
       Asks::YesCancel,
       0,
       {"no"}},
      {"10:05:10 dblclick StringGridSs 3 12345.6",
       K::DblClick,
       "StringGridSs",
       3,
       Asks::ValueDialog,
       0,
       {"12345.6"}},
      {"10:05:10 dblclick PanelMapTripStack2 od=9.80",
       K::DblClick,
       "PanelMapTripStack2",
       0,
       Asks::MapFactorDialog,
       0,
       {"od=9.80"}},
      {"10:05:10 dblclick PanelMapTripStack 1.5 = od=''",
       K::DblClick,
       "PanelMapTripStack",
       0,
       Asks::MapFactorDialog,
       0,
       {"1.5", "=", "od=''"}},
      {"10:05:10 dblclick Panel11", K::DblClick, "Panel11", 0, Asks::Nothing, 0, {}},
  };
  for (const Case& c : cases) {
    // Adds the script line to any failure in this pass of the loop, which is why the checks below
    // do not print it themselves.
    SCOPED_TRACE(c.line);
    int64_t ms = 0;
    Action a;
    std::string error;
    ASSERT_TRUE(ParseActionLine(c.line, ms, a, error)) << error;
    EXPECT_EQ(a.What, c.kind);
    EXPECT_EQ(a.Control, c.control);
    EXPECT_EQ(a.Row, c.row);
    EXPECT_EQ(a.Dialog, c.dialog);
    EXPECT_EQ(a.WaitMs, c.waitMs);
    EXPECT_EQ(a.Texts, c.texts);
  }
}

// A letter gives its upper-case code whichever way it is written, and a capital does not imply
// Shift: "S" and "s" both give 'S' with no modifiers. Modifiers may come in any order, since they
// are combined as bits; Shift+Alt+Ctrl+C has the same mask as Ctrl+Alt+Shift+C would.
TEST(ParseActionLine, KeysWithTheirModifiers) {
  struct Case {
    const char* line;
    int code;
    KeyModifiers mods;
  } const cases[] = {
      {"10:00:00 key S", 'S', 0},
      {"10:00:00 key s", 'S', 0},
      {"10:00:00 key 5", '5', 0},
      {"10:00:00 key Enter", vk::kReturn, 0},
      {"10:00:00 key Space", vk::kSpace, 0},
      {"10:00:00 key Ctrl+Alt+C", 'C', kModCtrl | kModAlt},
      {"10:00:00 key Shift+Alt+Ctrl+C", 'C', kModCtrl | kModAlt | kModShift},
      {"10:00:00 key Ctrl+Shift+Plus", vk::kOemPlus, kModCtrl | kModShift},
      {"10:00:00 key Ctrl+Shift+Minus", vk::kOemMinus, kModCtrl | kModShift},
  };
  for (const Case& c : cases) {
    int64_t ms = 0;
    Action a;
    std::string error;
    ASSERT_TRUE(ParseActionLine(c.line, ms, a, error)) << c.line << ": " << error;
    EXPECT_EQ(a.What, Action::Kind::Key) << c.line;
    EXPECT_EQ(a.KeyCode, c.code) << c.line;
    EXPECT_EQ(a.Mods, c.mods) << c.line;
  }
}

// A key's answers are checked against what it runs on the page shown by then.
TEST(ParseActions, KeysFollowThePageAndDialogsHoldTheActions) {
  // The first row has no page line, so it also fixes GPS as the page a script starts on. The same
  // key can mean different controls: S presses SpeedButtonSsSta2 on Recc, where answers are
  // refused, while Ctrl+S on Stg presses SpeedButtonSta, which takes four. The last two rows mark
  // the end of a wait: opened at 10:00:01 with wait=10, the dialog blocks an action at
  // 10:00:10.999 but no longer one at 10:00:11.
  struct Case {
    std::vector<std::string> lines;
    const char* message;  // empty: accepted
  } const cases[] = {
      {{"10:00:00 key S 1010"}, "a.txt:1: S on the GPS page opens no dialog"},
      {{"10:00:00 page Stg", "10:00:01 key S 1010 5.6"}, ""},
      {{"10:00:00 page Stg", "10:00:01 key Ctrl+S = 5.6 1 2 3"},
       "a.txt:2: Ctrl+S on the Stg page (SpeedButtonSta) has 4 field(s)"},
      {{"10:00:00 page Recc", "10:00:01 key S 1010"},
       "a.txt:2: S on the Recc page (SpeedButtonSsSta2) opens no dialog"},
      {{"10:00:00 page Stg", "10:00:01 key Ctrl+D 3.3"}, ""},
      {{"10:00:00 page Stg", "10:00:01 key D 3.3"}, "a.txt:2: D on the Stg page opens no dialog"},
      {{"10:00:00 page Stg", "10:00:01 press SpeedButtonSta wait=10", "10:00:10.999 mark"},
       "a.txt:3: 10:00:10.999 is while the dialog of line 2 is open, until 10:00:11.000"},
      {{"10:00:00 page Stg", "10:00:01 press SpeedButtonSta wait=10", "10:00:11 mark"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<Action> actions;
    std::string error;
    const bool ok = ParseActions(c.lines, "a.txt", actions, error);
    if (*c.message == '\0') {
      EXPECT_TRUE(ok) << c.lines.back() << ": " << error;
    } else {
      EXPECT_FALSE(ok) << c.lines.back();
      // rfind with position 0 can match only at the start, so this is a prefix test; the file name
      // and line number must come first in the error.
      EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
  }
  std::vector<Action> actions;
  std::string error;
  ASSERT_TRUE(
      ParseActions({"10:00:00 page Stg", "10:00:01 key Ctrl+D 3.3"}, "a.txt", actions, error));
  // Index 1 is the key, because the page line is an action of its own. The dialog and its texts
  // must be filled in on the key action once the page is known, not merely checked.
  EXPECT_EQ(actions[1].Dialog, Asks::ValueDialog);
  EXPECT_EQ(actions[1].Texts, (std::vector<std::string>{"3.3"}));
}

TEST(ParseActions, SkipsCommentsKeepsLineNumbersAndRollsOverMidnight) {
  const std::vector<std::string> lines = {
      "# a stage over midnight",    "",
      "23:58:00.000 set SsPhase=2", "   ",
      "  # indented comment",       "23:58:00.000 mark",
      "00:01:00.0 ssfin",
  };
  std::vector<Action> actions;
  std::string error;
  ASSERT_TRUE(ParseActions(lines, "a.txt", actions, error)) << error;
  ASSERT_EQ(actions.size(), 3u);
  EXPECT_EQ(actions[0].Line, 3);
  EXPECT_EQ(actions[1].Line, 6);
  EXPECT_EQ(actions[1].AtMs, actions[0].AtMs);
  EXPECT_EQ(actions[2].Line, 7);
  EXPECT_EQ(actions[2].AtMs, kMsPerDay + 60000);
}

TEST(ParseActions, NamesTheFileAndLineOfTheFirstFault) {
  struct Case {
    std::vector<std::string> lines;
    const char* message;
  } cases[] = {
      {{"10:00:00 mark", "09:59:59.999 map"}, "a.txt:2: out of time order"},
      {{"10:00:00 mark", "", "10:00:01 frobnicate", "junk"}, "a.txt:3: unknown command"},
      {{"# c", "10:00:00 set Nope=1"}, "a.txt:2: unknown field"},
  };
  for (const Case& c : cases) {
    // Begins with one entry so that the size check below can tell an untouched list from one that
    // was cleared or partly filled.
    std::vector<Action> actions = {Action{}};
    std::string error;
    EXPECT_FALSE(ParseActions(c.lines, "a.txt", actions, error));
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    EXPECT_EQ(actions.size(), 1u) << "left alone on failure";
  }
}

TEST(LoadActionFile, ReadsCrLfAndReportsAMissingFile) {
  const std::string path =
      testing::WriteTemp("actions_crlf.txt", {"10:00:00 dir -", "10:00:01 simulate on"});
  std::vector<Action> actions;
  std::string error;
  ASSERT_TRUE(LoadActionFile(path, actions, error)) << error;
  // Must be an ASSERT, since the next check indexes the second action.
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[1].What, Action::Kind::Simulate);
  // Built from the path just written, so the folder exists and only the file is absent. The error
  // has to name the full path.
  EXPECT_FALSE(LoadActionFile(path + ".missing", actions, error));
  EXPECT_NE(error.find(path + ".missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace ordax
