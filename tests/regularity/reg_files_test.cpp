/*
 * Writes exact bytes into a scratch folder, runs the load, save and append functions on them, and
 * compares the files and the error texts afterwards. The average table is loaded whole or not at
 * all, and saving writes it in one normal form. Results are appended one row at a time, with the
 * row number worked out from what the file already holds.
 */
#include "regularity/reg_files.h"

#include <gtest/gtest.h>

#include "support/file_test_support.h"

namespace ordax {
namespace {

using namespace std::string_literals;

// Time of day in tenths of a second, the unit of RegResult's times: 10:07:00 gives 36420 s, so
// 364200.
constexpr long long TenthsOf(int h, int m, int s) {
  return ((h * 60LL + m) * 60 + s) * 10;
}

// GoogleTest builds a new fixture for each test, so no test sees a file written by another.
class RegFilesTest : public ::testing::Test {
 protected:
  std::string TablePath() const { return dir_ / "ORDAXcarReg.txt"; }
  std::string ResultsPath() const { return dir_ / "ORDAXcarRegRes.txt"; }

  test::ScratchFolder dir_;
};

TEST_F(RegFilesTest, TheTableFileRoundTripsAndSkipsBlankLines) {
  // Distances are held in metres and speeds in hundredths of a km/h, so "3.451,45.05" becomes
  // {3451, 4505}. The save drops the blank lines and writes "40" as "40.0".
  test::WriteBytes(TablePath(), "0.00,50.0\r\n\r\n3.451,45.05\r\n  \r\n7.80,40\r\n\r\n");
  AverageTable t;
  std::string error;
  ASSERT_EQ(LoadRegTableFile(dir_.Path(), t, error), ReadResult::Ok) << error;
  ASSERT_EQ(t.Count(), 3u);
  EXPECT_EQ(t.Row(1), (RegRow{3451, 4505}));
  ASSERT_TRUE(SaveRegTableFile(dir_.Path(), t, error)) << error;
  EXPECT_EQ(test::ReadBytes(TablePath()), "0.00,50.0\r\n3.451,45.05\r\n7.80,40.0\r\n");
}

// A line that is no row names its number, and nothing of the file is taken:
// a table half loaded would give wrong ideal times without a word.
TEST_F(RegFilesTest, ABadLineIsNamedByNumberAndTheTableIsNotLoaded) {
  struct Case {
    // A std::string because one case holds a zero byte, which would end a C string. That literal
    // is split in two, as \x00 would otherwise take the 5 after it as another hex digit.
    std::string bytes;
    int line;
  } cases[] = {
      {"0,50\r\n3.45,0\r\n", 2},
      {"0,50\r\n\r\n3.45,45\r\n2.00,40\r\n", 4},  // not above the row before
      {"0.5,50\r\n", 1},                          // not from the start
      {"km,kmh\r\n0,50\r\n", 1},                  // a heading is no row
      {"0,50,fast\r\n", 1},
      {"0,50\r\n3.45\r\n", 2},
      {"0,50\r\n3.4\x00"s + "5,45\r\n", 2},
      {"0,50\r\n\x83\x65,45\r\n", 2},  // CP932 text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    test::WriteBytes(TablePath(), c.bytes);
    AverageTable t;
    // A table already in memory must survive the failed load, so a 30 km/h row is put there first.
    const RegRow held[] = {{0, 3000}};
    t.Assign(held);
    std::string error;
    EXPECT_EQ(LoadRegTableFile(dir_.Path(), t, error), ReadResult::Failed);
    EXPECT_NE(error.find(std::to_string(c.line) + "行目"), std::string::npos) << error;
    EXPECT_NE(error.find("ORDAXcarReg.txt"), std::string::npos) << error;
    ASSERT_EQ(t.Count(), 1u);
    EXPECT_EQ(t.Row(0).CentiKmh, 3000);
  }
}

TEST_F(RegFilesTest, AFileLargerThanAnyTableIsRefusedWithoutReadingItWhole) {
  test::WriteBytes(TablePath(), std::string(200 * 1024, '0'));
  AverageTable t;
  std::string error;
  EXPECT_EQ(LoadRegTableFile(dir_.Path(), t, error), ReadResult::Failed);
  EXPECT_NE(error.find("大きすぎ"), std::string::npos) << error;
  EXPECT_TRUE(t.Empty());
}

TEST_F(RegFilesTest, AnEmptyTableLeavesTheFileUnlessTheCoDriverEmptiedIt) {
  AverageTable t;
  std::string error;
  EXPECT_EQ(LoadRegTableFile(dir_.Path(), t, error), ReadResult::Missing);
  test::WriteBytes(TablePath(), "0,50\r\nbad\r\n");
  // By default an empty table writes nothing, which keeps a file that could not be loaded; only
  // the final true lets the save empty it.
  ASSERT_TRUE(SaveRegTableFile(dir_.Path(), t, error)) << error;
  EXPECT_EQ(test::ReadBytes(TablePath()), "0,50\r\nbad\r\n");
  ASSERT_TRUE(SaveRegTableFile(dir_.Path(), t, error, true)) << error;
  EXPECT_EQ(test::ReadBytes(TablePath()), "");
}

TEST_F(RegFilesTest, ResultsRowsAreNumberedOnAfterThoseInTheFile) {
  // The times are tenths of a second: 7254 is 725.4 s, written 12:05.4, and the difference of -5
  // is written -0.5.
  const RegResult r{TenthsOf(10, 7, 0), 7254, 7249, -5, 14.28L};
  int number = 0;
  std::string error;
  ASSERT_TRUE(AppendRegResult(dir_.Path(), r, number, error)) << error;
  EXPECT_EQ(number, 1);
  // A hand-edited file with a blank line at its end, and an unknown row kept as it is.
  test::WriteBytes(ResultsPath(), test::ReadBytes(ResultsPath()) + "x,y\r\n\r\n");
  // The heading takes no number but the unknown row "x,y" counts as the second, so this one is
  // number 3; the blank line is dropped. 36005 tenths pass the hour and gain an hours field, and
  // 0.004 km rounds to 0.00.
  const RegResult late{TenthsOf(23, 59, 30), 36005, 36010, 5, 0.004L};
  ASSERT_TRUE(AppendRegResult(dir_.Path(), late, number, error)) << error;
  EXPECT_EQ(number, 3);
  EXPECT_EQ(test::ReadBytes(ResultsPath()),
            "No.,Start,Time,Ideal,Diff,Dist\r\n"
            "1,10:07:00.0,12:05.4,12:04.9,-0.5,14.28\r\n"
            "x,y\r\n"
            "3,23:59:30.0,1:00:00.5,1:00:01.0,+0.5,0.00\r\n");
}

TEST_F(RegFilesTest, AResultsFileThatIsNotOursToRewriteStaysAsItIs) {
  // At 2 MiB the file must be refused by name and keep its size.
  const std::string huge(2 * 1024 * 1024, 'x');
  test::WriteBytes(ResultsPath(), huge);
  int number = 0;
  std::string error;
  EXPECT_FALSE(AppendRegResult(dir_.Path(), RegResult{}, number, error));
  EXPECT_NE(error.find("ORDAXcarRegRes.txt"), std::string::npos);
  EXPECT_EQ(test::ReadBytes(ResultsPath()).size(), huge.size());
}

}  // namespace
}  // namespace ordax
