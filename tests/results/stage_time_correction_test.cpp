/*
 * Exercises two ways of correcting a stage time by hand: in a row of the results table and on the
 * stage time panel. Both offer the current time as plain hhmmss digits and then apply the typed
 * text. The table entry must be a valid clock time, while the panel entry may be any readable
 * number of limited length. A panel correction also moves the finish, the average and sometimes
 * the TC start and due time in RallyState, then updates the last row. Totals are recomputed and
 * ORDAXcarDat.txt is rewritten after either.
 */
#include "results/stage_time_correction.h"

#include <gtest/gtest.h>

#include "results/results_table_file.h"
#include "support/file_test_support.h"

namespace ordax {
namespace {

using C = ResultsTable;

class GridCorrectionTest : public ::testing::Test {
 protected:
  GridCorrectionTest() {
    table_.WriteHeadings();
    AddStageRow(table_, {83.4L, 1, 50, 60, ""});
    AddStageRow(table_, {3723.4L, 1, 50, 60, ""});
    RecomputeTotals(table_);
  }
  test::ScratchFolder dir_;
  ResultsTable table_;
};

TEST_F(GridCorrectionTest, PresetDropsTheColons) {
  EXPECT_EQ(StringGridSsPreset(table_, 1), "123.4");
  // 3723.4 s is 1:02:03.4 in the cell. The inner zeros must stay, because the digits are read back
  // in pairs from the right.
  EXPECT_EQ(StringGridSsPreset(table_, 2), "10203.4");
  // A row without a time, such as the unused row 3 or the heading row 0, has nothing to correct
  // and gives no preset.
  EXPECT_EQ(StringGridSsPreset(table_, 3), std::nullopt);
  EXPECT_EQ(StringGridSsPreset(table_, 0), std::nullopt);
}

// Whole digits split in pairs from the right, so 12345.6 is 1 h 23 min 45.6 s. Minutes and seconds
// end at 59 and hours at 23: 16000.0 (60 minutes), 1260.5 (60 seconds) and 245959.9 are refused. A
// comma works as the decimal mark; a colon or letter does not.
TEST_F(GridCorrectionTest, EntriesByLengthAndRange) {
  struct Case {
    const char* entry;
    const char* time;  // nullptr: refused, the cell stays
  } cases[] = {
      {"12345.6", "1:23:45.6"},
      {"745.6", "7:45.6"},
      {"0", "0:00.0"},
      {"1234.5", "12:34.5"},
      {"235959.9", "23:59:59.9"},
      {"123,4", "1:23.4"},
      {"8.5", nullptr},
      {"", nullptr},
      {"245959.9", nullptr},
      {"16000.0", nullptr},
      {"1260.5", nullptr},
      {"12a45.6", nullptr},
      {"1:23.4", nullptr},
      {"123456789", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Restoring the cell and removing the file makes the cases independent: the file read below
    // must come from this call.
    table_.SetCell(C::kTime, 1, "1:23.4");
    std::filesystem::remove(dir_ / "ORDAXcarDat.txt");
    std::string error;
    // A refused entry is not a failure. The call returns true, keeps the cell and still writes the
    // file.
    ASSERT_TRUE(StringGridSsApply(table_, 1, c.entry, dir_.Path(), error)) << error;
    EXPECT_EQ(table_.Cell(C::kTime, 1), c.time ? c.time : "1:23.4");
    // Totals and file follow in every case.
    EXPECT_EQ(table_.Cell(C::kTotal, 1), table_.Cell(C::kTime, 1));
    const std::vector<std::string> lines =
        test::CrLfLines(test::ReadBytes(dir_ / "ORDAXcarDat.txt"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "1," + table_.Cell(C::kTime, 1) + "," + table_.Cell(C::kTotal, 1) +
                            ",1.00,50.0,60.0,");
  }
}

// Unlike a refused entry, a row without a time ends the call before the file is written, though
// the result is still true.
TEST_F(GridCorrectionTest, RowNotInUseDoesNothing) {
  std::string error;
  EXPECT_TRUE(StringGridSsApply(table_, 3, "745.6", dir_.Path(), error));
  EXPECT_EQ(table_.Cell(C::kTime, 3), "");
  EXPECT_FALSE(test::Exists(dir_ / "ORDAXcarDat.txt"));
}

// A finished "jrc" stage started at 10:00 and timed 5:10.3: the TC opened at 10:06.
class PanelCorrectionTest : public ::testing::Test {
 protected:
  // Times of day are seconds since midnight: 36000 + 310.3 is 10:05:10.3, and the next full minute
  // is 36360. Adding the 1800 s of TcTime gives the due time 38160, or 10:36. The values must
  // agree, since the TC start moves only if it fits the old finish.
  PanelCorrectionTest() {
    s_.GpsConnected = true;
    s_.SsPhase = 0;
    s_.SsStartTime = 36000;
    s_.SsTime = 310.3L;
    s_.SsFinTime = 36310.3L;
    s_.SsTrip = 5.2L;
    s_.TcStartHour = 10;
    s_.TcStartMin = 6;
    s_.TcStartTime = 36360;
    s_.TcTime = 1800;
    s_.TcDueTime = 38160;
    s_.TcDueHour = 10;
    s_.TcDueMin = 36;
    table_.WriteHeadings();
    AddStageRow(table_, {600, 10, 60, 90, "first.dtb"});
    AddStageRow(table_, {310.3L, 5.2L, 60.3L, 90, "second.dtb"});
    RecomputeTotals(table_);
  }
  // A refused text shows only in the return value; the error string must stay empty then too.
  bool Apply(const char* text) {
    std::string error;
    const bool applied = PanelSStmApply(s_, table_, text, dir_.Path(), error);
    EXPECT_TRUE(error.empty()) << error;
    return applied;
  }
  test::ScratchFolder dir_;
  RallyState s_;
  ResultsTable table_;
};

TEST_F(PanelCorrectionTest, ActsOnlyAfterAFinishedStageAndPresetsHhmmss) {
  EXPECT_EQ(PanelSStmPreset(s_), "510.3");
  s_.SsTime = 5025.6L;
  EXPECT_EQ(PanelSStmPreset(s_), "12345.6");
  struct Case {
    bool connected;
    Integer phase;
    long double time;
  } refused[] = {{false, 0, 300}, {true, 1, 300}, {true, 2, 300}, {true, 0, 0}};
  // The preset needs a connected GPS, phase 0 and a time other than zero; each case breaks one of
  // these.
  for (const Case& c : refused) {
    s_.GpsConnected = c.connected;
    s_.SsPhase = c.phase;
    s_.SsTime = c.time;
    EXPECT_EQ(PanelSStmPreset(s_), std::nullopt) << c.connected << c.phase;
  }
}

TEST_F(PanelCorrectionTest, HhmmssEntryBecomesTheStageTimeOfTheLastRow) {
  ASSERT_TRUE(Apply("12345.6"));
  EXPECT_NEAR(static_cast<double>(s_.SsTime), 5025.6, 1e-9);
  // The finish is the start plus the new time, 36000 + 5025.6. The total in row 2 adds the 600 s
  // of row 1, giving 5625.6 s or 1:33:45.6.
  EXPECT_NEAR(static_cast<double>(s_.SsFinTime), 41025.6, 1e-9);
  EXPECT_NEAR(static_cast<double>(s_.SsAve), 5.2 / (5025.6 / 3600), 1e-9);
  EXPECT_EQ(table_.Cell(C::kTime, 2), "1:23:45.6");
  EXPECT_EQ(table_.Cell(C::kAve, 2), "3.7");
  EXPECT_EQ(table_.Cell(C::kTotal, 2), "1:33:45.6");
  EXPECT_EQ(table_.Cell(C::kTime, 1), "10:00.0");
  EXPECT_EQ(test::CrLfLines(test::ReadBytes(dir_ / "ORDAXcarDat.txt"))[2],
            "2,1:23:45.6,1:33:45.6,5.20,3.7,90.0,second.dtb");
  // Seconds round half up to a tenth and no range applies to them.
  ASSERT_TRUE(Apply("175.06"));
  // 175.06 is 1 minute and 75.06 seconds: 60 + 75.1 = 135.1. The table entry would refuse such
  // seconds.
  EXPECT_NEAR(static_cast<double>(s_.SsTime), 135.1, 1e-9);
  EXPECT_EQ(table_.Cell(C::kTime, 2), "2:15.1");
}

// Half up on the digits as typed: in binary 130.45 lies just below itself.
TEST_F(PanelCorrectionTest, HundredthsEndingInFiveRoundUpAsTyped) {
  // Rounding may carry: 159.95 is 60 s plus 59.95 s, which becomes 60.0, so 1200 tenths and 2:00.0
  // in the cell.
  struct Case {
    const char* entry;
    long long tenths;
    const char* cell;
  } cases[] = {
      {"130.45", 905, "1:30.5"},    {"100.05", 601, "1:00.1"},     {"5.05", 51, "0:05.1"},
      {"0.15", 2, "0:00.2"},        {"1.15", 12, "0:01.2"},        {"2.35", 24, "0:02.4"},
      {"4.35", 44, "0:04.4"},       {"159.95", 1200, "2:00.0"},    {"12345.65", 50257, "1:23:45.7"},
      {"1002.55", 6026, "10:02.6"}, {"130.449999", 904, "1:30.4"}, {"130.4500001", 905, "1:30.5"},
      {"130.44", 904, "1:30.4"},    {" 130.45\t", 905, "1:30.5"},  {"+130.45", 905, "1:30.5"},
      {"000130.45", 905, "1:30.5"}, {"130.", 900, "1:30.0"},       {".45", 5, "0:00.5"},
      {"-0.05", 0, "0:00.0"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Apply(c.entry)) << c.entry;
    EXPECT_EQ(s_.SsTime, static_cast<Extended>(c.tenths) / 10) << c.entry;
    EXPECT_EQ(table_.Cell(C::kTime, 2), c.cell) << c.entry;
  }
  // The same rule on a negative text: trunc(-30.45 * 10 + 0.5) is -304.
  ASSERT_TRUE(Apply("-130.45"));
  // The minute takes the sign as well: -60 - 30.4 = -90.4.
  EXPECT_EQ(s_.SsTime, -904 / 10.0L);
  // More whole digits than a clock has: refused, nothing changed.
  for (const std::string& entry : {std::string(19, '9'), "1" + std::string(100000, '0') + ".5"}) {
    ASSERT_TRUE(Apply("310.3"));
    EXPECT_FALSE(Apply(entry.c_str())) << entry.size();
    EXPECT_EQ(s_.SsTime, 190.3L);
    EXPECT_EQ(table_.Cell(C::kTime, 2), "3:10.3");
  }
  // Eighteen digits still pass. The last four are minutes and seconds, and the other fourteen
  // nines are hours, about 3.6e17 s.
  ASSERT_TRUE(Apply(std::string(18, '9').c_str()));
  EXPECT_GT(s_.SsTime, 3.59e17L);
}

// The TC start counts as derived if it is the full minute after the old finish. Then 602.0 moves
// the finish to 10:06:02 and the TC to 10:07, while 550.1 ends at 10:05:50.1 and leaves 10:06. A
// start of 10:20 was set otherwise and stays, as does any start under FiaRules.
TEST_F(PanelCorrectionTest, JrcTcStartFollowsOnlyADerivedStart) {
  struct Case {
    bool fia;
    Integer userHour, userMin;  // TC start before the correction
    const char* entry;
    Integer hour, minute;  // TC start after it
  } cases[] = {
      {false, 10, 6, "550.1", 10, 6},
      {false, 10, 6, "602.0", 10, 7},
      {false, 10, 20, "602.0", 10, 20},
      {true, 10, 6, "602.0", 10, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    s_.FiaRules = c.fia;
    // The old finish decides whether the start was derived, so it must be put back before each
    // correction.
    s_.SsTime = 310.3L;
    s_.SsFinTime = 36310.3L;
    s_.TcStartHour = c.userHour;
    s_.TcStartMin = c.userMin;
    s_.TcStartTime = 3600.0L * c.userHour + 60 * c.userMin;
    ASSERT_TRUE(Apply(c.entry));
    EXPECT_EQ(s_.TcStartHour, c.hour);
    EXPECT_EQ(s_.TcStartMin, c.minute);
    EXPECT_EQ(s_.TcStartTime, 3600.0L * c.hour + 60 * c.minute);
  }
  // The moved start carries the due time along: start + TcTime.
  EXPECT_EQ(s_.TcDueHour, 10);
  s_.FiaRules = false;
  s_.SsTime = 310.3L;
  s_.SsFinTime = 36310.3L;
  s_.TcStartHour = 10, s_.TcStartMin = 6, s_.TcStartTime = 36360;
  ASSERT_TRUE(Apply("602.0"));
  EXPECT_EQ(s_.TcDueTime, 36420 + 1800);
  EXPECT_EQ(s_.TcDueHour, 10);
  EXPECT_EQ(s_.TcDueMin, 37);
}

TEST_F(PanelCorrectionTest, NoTcTimeCopiesTheStartAndMidnightWraps) {
  // Started 23:55, timed 5:10.3: finish 00:00:10.3 and the TC at 00:01.
  s_.SsStartTime = 86100;
  // 86100 + 310.3 passes 86400 and wraps to 10.3. The correction gives 86100 + 362 - 86400 = 62,
  // so the TC moves to 120, and with no TcTime the due time equals it.
  s_.SsFinTime = 10.3L;
  s_.TcStartHour = 0, s_.TcStartMin = 1, s_.TcStartTime = 60;
  s_.TcTime = 0;
  ASSERT_TRUE(Apply("602.0"));
  EXPECT_NEAR(static_cast<double>(s_.SsFinTime), 62, 1e-9);
  EXPECT_EQ(s_.TcStartMin, 2);
  EXPECT_EQ(s_.TcStartTime, 120);
  EXPECT_EQ(s_.TcDueTime, 120);
  EXPECT_EQ(s_.TcDueHour, 0);
  EXPECT_EQ(s_.TcDueMin, 2);
}

TEST_F(PanelCorrectionTest, UnreadableEntryIsRefusedAndChangesNothing) {
  for (const char* entry : {"abc", "", "12:34.5", "1.2.3", "-"}) {
    EXPECT_FALSE(Apply(entry)) << entry;
    EXPECT_EQ(s_.SsTime, 310.3L);
    EXPECT_EQ(s_.SsFinTime, 36310.3L);
    EXPECT_EQ(s_.TcStartMin, 6);
    EXPECT_EQ(table_.Cell(C::kTime, 2), "5:10.3");
  }
  EXPECT_FALSE(test::Exists(dir_ / "ORDAXcarDat.txt"));
  // A typed zero is a number, and is taken.
  ASSERT_TRUE(Apply("0"));
  EXPECT_EQ(s_.SsTime, 0);
  EXPECT_EQ(table_.Cell(C::kTime, 2), "0:00.0");
}

// The stage state is corrected even when the table has no row to follow; only the table and its
// file are left out.
TEST_F(PanelCorrectionTest, TableWithoutATimeIsLeftAlone) {
  table_.ClearResults();
  ASSERT_TRUE(Apply("602.0"));
  EXPECT_EQ(s_.SsTime, 362);
  EXPECT_EQ(table_.RowsInUse(), 0);
  EXPECT_FALSE(test::Exists(dir_ / "ORDAXcarDat.txt"));
}

}  // namespace
}  // namespace ordax
