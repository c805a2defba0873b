/*
 * Drives HandlePathSaveRequest through one fixture and checks what a finished path leaves behind.
 * Finish fills the path buffers and raises the request, Tick runs the store once, and the
 * assertions then compare the scratch folder, the results table and the error sink. The cases
 * differ in path kind, point count, CSV switch and obstructed file names. A stage adds a results
 * row unless its path file fails, while a recce adds none.
 */
#include "session/path_save_request.h"

#include <gtest/gtest.h>

#include "results/results_table_file.h"
#include "support/file_test_support.h"

namespace ordax {
namespace {

using C = ResultsTable;

// The refresh tick's store of a finished path, at 17:30 on the PC clock.
class PathStoreTest : public ::testing::Test {
 protected:
  // The clock supplies the minute stamp in stage file names, here 201105141730. The headings must
  // be in place before a store adds row 1.
  PathStoreTest() : clock_(EncodeDateTime({2011, 5, 14, 17, 30, 0, 0})) {
    table_.WriteHeadings();
    s_.SsTime = 725.4L;
    s_.SsTrip = 14.283L;
    s_.SsAve = 70.9L;
    s_.SsMaxSpd = 128.3L;
  }
  // Points run due north in steps of 0.0001 degree, about 11 m. The count matters: 30 points
  // produce a path file, 4 do not.
  void Finish(const char* kind, int points) {
    for (int i = 0; i < points; ++i) {
      const auto k = static_cast<std::size_t>(i);
      p_.PathLat[k] = 35.5L + i * 0.0001L;
      p_.PathLon[k] = 136.25L;
      p_.PathSpeed[k] = 60;
      p_.PathDate[k] = EncodeDate(2011, 5, 14);
      p_.PathTime[k] = 60000 + i;
    }
    s_.PathCount = points;
    s_.PathKind = kind;
    s_.PathSaveRequest = true;
  }
  // True means a request was pending and has been dealt with, even if writing failed.
  bool Tick() {
    return HandlePathSaveRequest(s_, p_, ref_, table_, csv_, dir_.Path(), clock_, sink_);
  }

  test::ScratchFolder dir_;
  ManualClock clock_;
  RallyState s_;
  PathBuffers p_;
  ReferencePath ref_;
  ResultsTable table_;
  CsvSwitch csv_;
  test::RecordingSink sink_;
};

// A replay without a data folder: no file, and the request is not left
// standing for ever.
TEST_F(PathStoreTest, WithoutADataFolderTheRequestIsClearedAndTheRowAddedWithoutFiles) {
  // With the CSV switched on, the missing folder alone explains why no CSV appears.
  Panel1DbgCsvDblClick(csv_);
  Finish("SS", 30);
  EXPECT_TRUE(HandlePathSaveRequest(s_, p_, ref_, table_, csv_, "", clock_, sink_));
  EXPECT_FALSE(s_.PathSaveRequest);
  EXPECT_EQ(table_.RowsInUse(), 1);
  // 725.4 seconds is 12 minutes (720) plus 5.4.
  EXPECT_EQ(table_.Cell(C::kTime, 1), "12:05.4");
  EXPECT_EQ(table_.Cell(C::kNote, 1), "");
  EXPECT_EQ(s_.SsPathFileName, "");
  EXPECT_TRUE(test::FileNames(dir_.Path()).empty());
  EXPECT_TRUE(sink_.Errors.empty());
  Finish("RECC", 30);
  EXPECT_TRUE(HandlePathSaveRequest(s_, p_, ref_, table_, csv_, "", clock_, sink_));
  EXPECT_FALSE(s_.PathSaveRequest);
  EXPECT_EQ(table_.RowsInUse(), 1);
}

TEST_F(PathStoreTest, FinishedStageGivesCsvPathFileAndResultsRow) {
  Panel1DbgCsvDblClick(csv_);
  ASSERT_TRUE(csv_.On);
  Finish("SS", 30);
  EXPECT_TRUE(Tick());
  EXPECT_FALSE(s_.PathSaveRequest);
  EXPECT_EQ(
      test::FileNames(dir_.Path()),
      (std::set<std::string>{"ORDAXcarDat.txt", "SS201105141730.dtb", "_SS201105141730.csv"}));
  EXPECT_EQ(test::CrLfLines(test::ReadBytes(dir_ / "ORDAXcarDat.txt")),
            (std::vector<std::string>{"No.,Time,Total,Dist,AVE,MAX,Note",
                                      "1,12:05.4,12:05.4,14.28,70.9,128.3,SS201105141730.dtb"}));
  EXPECT_TRUE(sink_.Errors.empty());
  // The first call cleared the request, so a later tick stores nothing twice.
  EXPECT_FALSE(Tick());  // handled once
}

TEST_F(PathStoreTest, RecceIsStoredWithoutRowAndCsvOnlyWhenSwitchedOn) {
  Finish("RECC", 30);
  EXPECT_TRUE(Tick());
  // The name joins the first point's latitude and longitude at seven decimals without the point:
  // 35.5 gives 355000000 and 136.25 gives 1362500000.
  EXPECT_EQ(test::FileNames(dir_.Path()), std::set<std::string>{"PTH_3550000001362500000.dtb"});
  EXPECT_EQ(table_.RowsInUse(), 0);
}

TEST_F(PathStoreTest, ShortStageStillGetsItsRowWithoutANote) {
  Finish("SS", 4);
  EXPECT_TRUE(Tick());
  EXPECT_EQ(test::FileNames(dir_.Path()), std::set<std::string>{"ORDAXcarDat.txt"});
  EXPECT_EQ(table_.Cell(C::kNote, 1), "");
  EXPECT_EQ(table_.Cell(C::kTime, 1), "12:05.4");
}

TEST_F(PathStoreTest, FailedCsvIsShownAndThePathFileAndRowAreStillStored) {
  Panel1DbgCsvDblClick(csv_);
  // A non-empty directory under the CSV's name makes that write fail.
  std::filesystem::create_directory(dir_ / "_SS201105141730.csv");
  test::WriteBytes(dir_ / "_SS201105141730.csv/x", "in the way");
  Finish("SS", 30);
  EXPECT_TRUE(Tick());
  ASSERT_EQ(sink_.Errors.size(), 1u);
  EXPECT_EQ(sink_.Errors[0].rfind(dir_ / "_SS201105141730.csv: ", 0), 0u) << sink_.Errors[0];
  EXPECT_TRUE(test::Exists(dir_ / "SS201105141730.dtb"));
  EXPECT_EQ(test::CrLfLines(test::ReadBytes(dir_ / "ORDAXcarDat.txt")),
            (std::vector<std::string>{"No.,Time,Total,Dist,AVE,MAX,Note",
                                      "1,12:05.4,12:05.4,14.28,70.9,128.3,SS201105141730.dtb"}));
  EXPECT_FALSE(s_.PathSaveRequest);
}

TEST_F(PathStoreTest, FailedPathFileIsShownAndEndsTheStore) {
  std::filesystem::create_directory(dir_ / "SS201105141730.dtb");
  test::WriteBytes(dir_ / "SS201105141730.dtb/x", "in the way");
  Finish("SS", 30);
  EXPECT_TRUE(Tick());
  ASSERT_EQ(sink_.Errors.size(), 1u);
  EXPECT_EQ(sink_.Errors[0].rfind(dir_ / "SS201105141730.dtb: ", 0), 0u) << sink_.Errors[0];
  // The row would name the path file, so neither row nor table file is written after this failure.
  EXPECT_FALSE(test::Exists(dir_ / "ORDAXcarDat.txt"));
  EXPECT_EQ(table_.RowsInUse(), 0);
  EXPECT_FALSE(s_.PathSaveRequest);
}

}  // namespace
}  // namespace ordax
