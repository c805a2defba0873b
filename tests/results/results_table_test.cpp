/*
 * Checks the stage results table from its cell arithmetic to the file on disk and the clear and
 * save buttons. The first tests fill a table in memory, by cell or through AddStageRow, and let
 * RecomputeTotals derive the running totals from the time cells. The file tests take quoting and
 * field splitting separately, then send whole tables through SaveResultsTable and LoadResultsTable
 * in a scratch folder. The button tests answer the questions from ScriptedDialogs, whose answers
 * must be set before the click, and look at the files and errors left behind.
 */
#include "results/results_table.h"

#include <gtest/gtest.h>

#include "engine/text.h"
#include "results/results_buttons.h"
#include "results/results_table_file.h"
#include "support/file_test_support.h"

namespace ordax {
namespace {

using C = ResultsTable;

// Row 0 holds the headings, so times[0] lands in row 1. Only the number and time are set; an empty
// string makes a numbered row without a time, and the totals wait for RecomputeTotals.
ResultsTable TableWithTimes(const std::vector<std::string>& times) {
  ResultsTable t;
  t.WriteHeadings();
  for (std::size_t i = 0; i < times.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    t.SetCell(C::kNo, row, std::to_string(row));
    t.SetCell(C::kTime, row, times[i]);
  }
  return t;
}

// Totals are worked out from the text of the time cells: 1:23.4 is 83.4 s and 59:40.0 is 3580 s,
// together 3663.4 s or 1:01:03.4. The readable times here have 6, 7, 9 or 10 characters;
// "01:23.45" has 8 and counts 0, while "ab:cd.e" has a valid length but no digits.
TEST(ResultsTable, TotalsRunAcrossTheHourAndReadCellsByLength) {
  struct Case {
    std::vector<std::string> times;
    std::vector<std::string> totals;
  } cases[] = {
      {{"1:23.4", "59:40.0"}, {"1:23.4", "1:01:03.4"}},
      {{"12:05.4", "1:02:03.4", "10:00:00.1"}, {"12:05.4", "1:14:08.8", "11:14:08.9"}},
      // Other lengths, the single blank of a loaded empty field and unreadable
      // fields count 0.
      {{"01:23.45", " ", "ab:cd.e", "5:00.0"}, {"0:00.0", "0:00.0", "0:00.0", "5:00.0"}},
  };
  for (const Case& c : cases) {
    ResultsTable t = TableWithTimes(c.times);
    RecomputeTotals(t);
    for (std::size_t i = 0; i < c.totals.size(); ++i) {
      EXPECT_EQ(t.Cell(C::kTotal, static_cast<int>(i) + 1), c.totals[i]) << c.times[i];
    }
  }
}

// An empty cell ends the run, unlike the single blank above, which counts 0 and lets it go on. Row
// 3 therefore keeps its old total although it has a time.
TEST(ResultsTable, TotalsStopAtTheFirstEmptyTime) {
  ResultsTable t = TableWithTimes({"1:00.0", "", "2:00.0"});
  t.SetCell(C::kTotal, 3, "stale");
  RecomputeTotals(t);
  EXPECT_EQ(t.Cell(C::kTotal, 1), "1:00.0");
  EXPECT_EQ(t.Cell(C::kTotal, 3), "stale");
}

TEST(ResultsTable, StageRowShowsTheFinishedStage) {
  ResultsTable t;
  t.WriteHeadings();
  StageResult first{83.4L, 1.2396L, 53.5L, 128.25L, "/data/SS201104091032.dtb"};
  StageResult second{3725.3L, 1.2351L, 1.19L, 0, ""};
  ASSERT_TRUE(AddStageRow(t, first));
  ASSERT_TRUE(AddStageRow(t, second));
  RecomputeTotals(t);
  const std::vector<std::string> row1 = {
      "1", "1:23.4", "1:23.4", "1.24", "53.5", "128.2", "SS201104091032.dtb"};
  const std::vector<std::string> row2 = {"2", "1:02:05.3", "1:03:28.7", "1.23", "1.2", "0.0", ""};
  for (int c = 0; c < C::kColumns; ++c) {
    EXPECT_EQ(t.Cell(c, 1), row1[static_cast<std::size_t>(c)]) << c;
    EXPECT_EQ(t.Cell(c, 2), row2[static_cast<std::size_t>(c)]) << c;
  }
  EXPECT_EQ(t.RowsInUse(), 2);
}

// Stage rows run from 1 to 50. The refused stage has 61 s, so row 50 still reading 1:00.0 shows
// that it was not overwritten.
TEST(ResultsTable, FullTableAddsNoRow) {
  ResultsTable t;
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(AddStageRow(t, {60, 1, 60, 80, ""}));
  EXPECT_FALSE(AddStageRow(t, {61, 1, 60, 80, "x"}));
  EXPECT_EQ(t.Cell(C::kNo, 50), "50");
  EXPECT_EQ(t.Cell(C::kTime, 50), "1:00.0");
}

// A blank, comma, quote or tab puts the cell in quotes, and inner quotes are doubled; an empty
// cell stays bare. The UTF-8 bytes of 名前 are negative where char is signed, so a plain "not above
// a blank" comparison would wrongly quote them.
TEST(ResultsTableFile, QuotingRule) {
  struct Case {
    const char* cell;
    const char* written;
  } cases[] = {{"abc", "abc"},         {"", ""},
               {" ", "\" \""},         {"a,b", "\"a,b\""},
               {"a\"b", "\"a\"\"b\""}, {"a\tb", "\"a\tb\""},
               {"12:05.4", "12:05.4"}, {"名前", "名前"}};
  for (const Case& c : cases) EXPECT_EQ(QuoteCell(c.cell), c.written) << c.cell;
}

// Outside quotes, blanks and control characters part fields just as commas do, and text right
// after a closing quote starts a new field. A trailing comma yields one more empty field, but an
// empty line yields none. The last literal is split in two because "\x01c" would be read as a
// single hex escape.
TEST(ResultsTableFile, FieldRulesOfTheReader) {
  struct Case {
    const char* line;
    std::vector<std::string> fields;
  } cases[] = {
      {"", {}},
      {"1,1:23.4,,x", {"1", "1:23.4", "", "x"}},
      {"x,", {"x", ""}},
      {"  \"a \"\"q\"\" b\" , c", {"a \"q\" b", "c"}},
      {"a b,c", {"a", "b", "c"}},
      {"\"ab\"cd", {"ab", "cd"}},
      {"\" \",\"\"", {" ", ""}},
      {"a\tb\x01"
       "c",
       {"a", "b", "c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitResultsLine(c.line), c.fields) << c.line;
  // The length is given because a string built from the bare literal would end at the NUL.
  EXPECT_EQ(SplitResultsLine(std::string("a\0b", 3)), (std::vector<std::string>{"a", "b"}));
}

// An empty field becomes a single blank, but a column the line never reaches, such as the total of
// row 2, gets none. The eighth field has no column to go to, and row 3, which the input does not
// reach, keeps its cell.
TEST(ResultsTableFile, LoadFillsRowsBlankForEmptyFieldsAndDropsExtras) {
  ResultsTable t;
  t.SetCell(C::kNote, 1, "old");
  t.SetCell(C::kNo, 3, "kept");
  ReadResultsTable({"anything", "1,1:23.4,1:23.4,,50.0,60.0,,extra", "2,\"2:00.0\""}, t);
  EXPECT_EQ(t.Cell(C::kDist, 1), " ");
  EXPECT_EQ(t.Cell(C::kNote, 1), " ");
  EXPECT_EQ(t.Cell(C::kAve, 1), "50.0");
  EXPECT_EQ(t.Cell(C::kTime, 2), "2:00.0");
  EXPECT_EQ(t.Cell(C::kTotal, 2), "");
  EXPECT_EQ(t.Cell(C::kNo, 3), "kept");
  EXPECT_EQ(t.Cell(C::kNo, 0), "");  // the heading line is skipped
}

TEST(ResultsTableFile, EmptyNoteComesBackAsASingleBlankAndIsThenWrittenQuoted) {
  test::ScratchFolder dir;
  ResultsTable t;
  t.WriteHeadings();
  AddStageRow(t, {725.4L, 14.283L, 70.9L, 128.3L, ""});
  RecomputeTotals(t);
  std::string error;
  ASSERT_TRUE(SaveResultsTable(dir.Path(), t, error)) << error;
  EXPECT_EQ(test::ReadBytes(dir / "ORDAXcarDat.txt"),
            "No.,Time,Total,Dist,AVE,MAX,Note\r\n1,12:05.4,12:05.4,14.28,70.9,128.3,\r\n");

  ResultsTable restarted;
  restarted.WriteHeadings();
  ASSERT_EQ(LoadResultsTable(dir.Path(), restarted, error), ReadResult::Ok);
  EXPECT_EQ(restarted.Cell(C::kNote, 1), " ");
  ASSERT_TRUE(SaveResultsTable(dir.Path(), restarted, error));
  EXPECT_EQ(test::CrLfLines(test::ReadBytes(dir / "ORDAXcarDat.txt"))[1],
            "1,12:05.4,12:05.4,14.28,70.9,128.3,\" \"");
}

// The notes hold a comma, quotes and blanks, so each one depends on quoting and splitting being
// exact inverses. No cell is empty, since an empty one would come back as a blank and differ. The
// totals are compared as loaded, without recomputing.
TEST(ResultsTableFile, FullTableSurvivesARestartWhole) {
  test::ScratchFolder dir;
  ResultsTable t;
  t.WriteHeadings();
  for (int i = 1; i <= 50; ++i) {
    AddStageRow(t, {60.0L * i + 0.5L, i * 1.5L, 80 + i / 10.0L, 120, Format("SS%d, \"x\"", i)});
  }
  RecomputeTotals(t);
  std::string error;
  ASSERT_TRUE(SaveResultsTable(dir.Path(), t, error));
  // Lines past row 50 in the file are ignored.
  test::WriteBytes(dir / "ORDAXcarDat.txt",
                   test::ReadBytes(dir / "ORDAXcarDat.txt") + "51,1:00.0,,,,,\r\n");

  ResultsTable back;
  back.WriteHeadings();
  ASSERT_EQ(LoadResultsTable(dir.Path(), back, error), ReadResult::Ok);
  for (int r = 0; r < C::kRows; ++r) {
    for (int c = 0; c < C::kColumns; ++c) EXPECT_EQ(back.Cell(c, r), t.Cell(c, r)) << r << "," << c;
  }
  EXPECT_EQ(back.Cell(C::kNote, 50), "SS50, \"x\"");
}

// Only a dot in the last path component starts an extension, and only the last such extension is
// replaced.
TEST(ResultsTableFile, CsvExtension) {
  EXPECT_EQ(WithCsvExtension("/d/results"), "/d/results.csv");
  EXPECT_EQ(WithCsvExtension("/d/results.txt"), "/d/results.csv");
  EXPECT_EQ(WithCsvExtension("/d.x/results"), "/d.x/results.csv");
  EXPECT_EQ(WithCsvExtension("/d/a.b.csv"), "/d/a.b.csv");
}

// Plays both the question and the file chooser, so the save tests pass the same object twice. It
// answers from preset fields and records what it was asked.
class ScriptedDialogs final : public Confirmation, public SaveFileChooser {
 public:
  bool AskYesCancel(std::string_view question) override {
    // Keeps the last question until a test clears it, so a check that nothing was asked has to
    // empty it first.
    Asked = std::string(question);
    return Yes;
  }
  std::optional<std::string> ChooseSaveFile(const std::string& folder, const std::string& name,
                                            std::string_view filter) override {
    Folder = folder;
    Name = name;
    Filter = std::string(filter);
    return Chosen;
  }
  // By default each dialog is cancelled: the question gets false and the chooser returns no name.
  bool Yes = false;
  std::optional<std::string> Chosen;
  std::string Asked, Folder, Name, Filter;
};

// 18 May 2024, 09:31:40 on the PC clock.
const Timestamp kSaveTime = EncodeDateTime({2024, 5, 18, 9, 31, 40, 0});

// The refusal has to come first, as the accepted click empties the table. Accepting also writes
// the file at once, with the heading line alone.
TEST(ResultsButtons, ClearAsksFirstAndLeavesTheHeadingLine) {
  test::ScratchFolder dir;
  test::RecordingSink sink;
  ScriptedDialogs dialogs;
  ResultsTable t = TableWithTimes({"1:00.0"});
  EXPECT_FALSE(ButtonSsDatClrClick(t, dir.Path(), dialogs, sink));
  EXPECT_EQ(dialogs.Asked, "データをクリアしますか?");
  EXPECT_EQ(t.RowsInUse(), 1);
  EXPECT_FALSE(test::Exists(dir / "ORDAXcarDat.txt"));

  dialogs.Yes = true;
  EXPECT_TRUE(ButtonSsDatClrClick(t, dir.Path(), dialogs, sink));
  EXPECT_EQ(t.RowsInUse(), 0);
  EXPECT_EQ(test::ReadBytes(dir / "ORDAXcarDat.txt"), "No.,Time,Total,Dist,AVE,MAX,Note\r\n");
  EXPECT_TRUE(sink.Errors.empty());
}

TEST(ResultsButtons, SaveWritesTheTableAsCsvUnderTheChosenName) {
  test::ScratchFolder dir;
  test::RecordingSink sink;
  ScriptedDialogs dialogs;
  ResultsTable t = TableWithTimes({"1:00.0"});
  EXPECT_FALSE(ButtonSsDatSaveClick(t, dir.Path(), kSaveTime, dialogs, dialogs, sink));
  EXPECT_EQ(dialogs.Folder, dir.Path());
  EXPECT_EQ(dialogs.Filter, "CSVファイル|*.csv");
  // A cancelled chooser leaves no file at all in the folder.
  EXPECT_TRUE(test::FileNames(dir.Path()).empty());

  dialogs.Chosen = dir / "day1.txt";
  EXPECT_TRUE(ButtonSsDatSaveClick(t, dir.Path(), kSaveTime, dialogs, dialogs, sink));
  EXPECT_EQ(test::ReadBytes(dir / "day1.csv"),
            "No.,Time,Total,Dist,AVE,MAX,Note\r\n1,1:00.0,,,,,\r\n");

  // The folder "gone" does not exist, so the write fails; the click returns false and reports a
  // single error.
  dialogs.Chosen = dir / "gone/day1";
  EXPECT_FALSE(ButtonSsDatSaveClick(t, dir.Path(), kSaveTime, dialogs, dialogs, sink));
  ASSERT_EQ(sink.Errors.size(), 1u);
  EXPECT_NE(sink.Errors[0].find("No such file or directory"), std::string::npos);
}

// One touch on OK stores the day's results under the proposed name, the minute
// of the PC clock, or the next minute whose name is free.
TEST(ResultsButtons, SaveProposesTheDaysResultsByTheMinuteAndOkStoresThem) {
  test::ScratchFolder dir;
  test::RecordingSink sink;
  ScriptedDialogs dialogs;
  ResultsTable t = TableWithTimes({"1:00.0"});
  // Nothing is chosen, so this saves nothing, but the chooser has already recorded the proposed
  // name. The seconds of 09:31:40 are dropped.
  EXPECT_FALSE(ButtonSsDatSaveClick(t, dir.Path(), kSaveTime, dialogs, dialogs, sink));
  EXPECT_EQ(dialogs.Name, "ORDAXcarDat202405180931.csv");

  dialogs.Chosen = dir / dialogs.Name;  // OK on what was proposed
  EXPECT_TRUE(ButtonSsDatSaveClick(t, dir.Path(), kSaveTime, dialogs, dialogs, sink));
  EXPECT_EQ(test::ReadBytes(dir / "ORDAXcarDat202405180931.csv"),
            "No.,Time,Total,Dist,AVE,MAX,Note\r\n1,1:00.0,,,,,\r\n");
  // Saved once this minute: the next proposal is a name no file has.
  dialogs.Chosen.reset();
  ButtonSsDatSaveClick(t, dir.Path(), kSaveTime, dialogs, dialogs, sink);
  EXPECT_EQ(dialogs.Name, "ORDAXcarDat202405180932.csv");
  EXPECT_TRUE(sink.Errors.empty());
}

// The chooser asks about the name it shows; a file that only ".csv" put on
// that name reaches is not replaced without a question.
TEST(ResultsButtons, SaveAsksBeforeReplacingAFileTheChosenNameDidNotShow) {
  test::ScratchFolder dir;
  test::RecordingSink sink;
  ScriptedDialogs dialogs;
  ResultsTable t = TableWithTimes({"1:00.0"});
  test::WriteBytes(dir / "day1.csv", "kept");
  dialogs.Chosen = dir / "day1";
  // "day1" turns into "day1.csv", which exists. The refusal returns false and leaves its bytes as
  // they were.
  EXPECT_FALSE(ButtonSsDatSaveClick(t, dir.Path(), kSaveTime, dialogs, dialogs, sink));
  EXPECT_EQ(dialogs.Asked, "day1.csv はすでにあります。置き換えますか?");
  EXPECT_EQ(test::ReadBytes(dir / "day1.csv"), "kept");

  dialogs.Yes = true;
  EXPECT_TRUE(ButtonSsDatSaveClick(t, dir.Path(), kSaveTime, dialogs, dialogs, sink));
  EXPECT_NE(test::ReadBytes(dir / "day1.csv"), "kept");
  // A name the chooser showed whole was its question already.
  dialogs.Asked.clear();
  dialogs.Chosen = dir / "day1.csv";
  EXPECT_TRUE(ButtonSsDatSaveClick(t, dir.Path(), kSaveTime, dialogs, dialogs, sink));
  EXPECT_EQ(dialogs.Asked, "");
}

}  // namespace
}  // namespace ordax
