/*
 * Runs the settings tool as a separate process on a scratch folder and judges it by exit status,
 * output and the exact bytes of the settings file. The first argument is the folder; Name=value
 * arguments after it change lines, and without them the tool lists the settings. Status 2 means
 * the arguments were refused, 1 that the file could not be written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/file_test_support.h"
#include "support/run_tool.h"

namespace ordax {
namespace {

test::ToolRun RunTool(const test::ScratchFolder& dir, std::vector<std::string> args) {
  return test::RunTool(ORDAX_SETTINGS_TOOL, dir, std::move(args));
}

class SettingsToolTest : public ::testing::Test {
 protected:
  std::string File() const { return dir_ / "ORDAXcarPrm.txt"; }
  test::ScratchFolder dir_;
  // Must stay declared after dir_, since members are initialised in that order and Sub needs the
  // folder to exist.
  std::string data_ = dir_.Sub("data");
};

// The demo of scripts/run makes its first settings file this way.
TEST_F(SettingsToolTest, ANewFileIsTheProgramsDefaultsWithTheLinesGiven) {
  const test::ToolRun r = RunTool(dir_, {dir_.Path(), "DataFolder=" + data_});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(test::ReadBytes(File()), "1\r\n115200\r\n0\r\n1\r\n0.000\r\n0.000\r\n1\r\n" + data_ +
                                         "\r\n1.000000\r\n0\r\n1\r\n0\r\n");
}

TEST_F(SettingsToolTest, AChangeKeepsTheOtherLinesAsTheProgramReadsThem) {
  test::WriteBytes(File(),
                   "3\r\n9600\r\n1\r\n0\r\n1234.5678\r\n0.5\r\n1\r\n" + data_ + "\r\n2\r\n");
  // The nine-line file comes back with twelve lines: the missing ones get their defaults unless
  // given here. Numbers are rewritten in fixed form, so 1234.5678 becomes 1234.568 and MapK keeps
  // six decimals.
  ASSERT_EQ(RunTool(dir_, {dir_.Path(), "MapK=0.9876543", "EditPort=4", "Night=1"}).Status, 0);
  EXPECT_EQ(test::ReadBytes(File()), "4\r\n9600\r\n1\r\n0\r\n1234.568\r\n0.500\r\n1\r\n" + data_ +
                                         "\r\n0.987654\r\n0\r\n1\r\n1\r\n");
  const test::ToolRun list = RunTool(dir_, {dir_.Path()});
  ASSERT_EQ(list.Status, 0) << list.Err;
  EXPECT_EQ(list.Out,
            "EditPort=4\nEditBps=9600\nFiaRules=1\nHeadUp=0\nTotalTrip1=1234.568\n"
            "TotalTrip2=0.500\nCheckBoxMTK=1\nDataFolder=" +
                data_ + "\nMapK=0.987654\nMtkGlonass=0\nRegBeep=1\nNight=1\n");
}

TEST_F(SettingsToolTest, WhatTheLinesDoNotTakeChangesNothing) {
  const std::string before =
      "1\r\n115200\r\n0\r\n1\r\n0.000\r\n0.000\r\n1\r\n" + data_ + "\r\n1.000000\r\n";
  test::WriteBytes(File(), before);
  // A line break inside a value would split it in two and shift the meaning of the lines after it.
  const std::vector<std::string> refused = {"Dusk=1",
                                            "MapK",
                                            "=1",
                                            "DataFolder=" + dir_ / "gone",
                                            "CheckBoxMTK=0",
                                            "EditPort=1\r\n2",
                                            "DataFolder=" + data_ + "\n"};
  for (const std::string& arg : refused) {
    SCOPED_TRACE(arg);
    // The valid EditBps comes first, so unchanged bytes show that one bad argument stops the whole
    // change, not just its own line.
    const test::ToolRun r = RunTool(dir_, {dir_.Path(), "EditBps=9600", arg});
    EXPECT_EQ(r.Status, 2);
    EXPECT_FALSE(r.Err.empty());
    EXPECT_EQ(test::ReadBytes(File()), before);
  }
  EXPECT_EQ(RunTool(dir_, {}).Status, 2);
}

TEST_F(SettingsToolTest, AFileThatCannotBeWrittenIsAFailure) {
  const test::ToolRun r = RunTool(dir_, {dir_ / "no-such-folder", "MapK=2"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("no-such-folder"), std::string::npos) << r.Err;
}

}  // namespace
}  // namespace ordax
