#include <gtest/gtest.h>

#include <algorithm>

#include "replay_test_util.h"

namespace ordax {
namespace {

using testing::Outcome;
using testing::RunWith;
using testing::WriteTemp;

// The synthetic drive at 1 Hz, 09:30:00 to 09:49:34 local at UTC+9: standing
// at the stage start line from 09:34:53, stage start 09:40:00.
const std::string& DriveFile() {
  static const std::string path = [] {
    DriveOptions o;
    o.rateHz = 1;
    Drive drive(o);
    std::vector<std::string> lines;
    DriveFix fix;
    while (drive.Next(fix)) {
      lines.push_back(fix.rmc);
      lines.push_back(fix.gga);
    }
    return WriteTemp("drive_1hz.nmea", lines);
  }();
  return path;
}

Outcome Drive(const std::vector<std::string>& actions, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"--bias", "-540", "--date", "2024-05-18", "--tick"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back("--actions");
  args.push_back(WriteTemp("commands.actions", actions));
  args.push_back(DriveFile());
  return RunWith(args);
}

bool Logged(const Outcome& r, std::string_view line) {
  return std::find(r.log.begin(), r.log.end(), line) != r.log.end();
}

TEST(ReplayCommands, SsStartDialogTakesTheTypedValuesWhenItClosesInTime) {
  const Outcome r =
      Drive({"09:39:20 page Stg", "09:39:20 press SpeedButtonSta wait=5 0941 5.60 3.25 20"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r["SsStartMin"], "41");
  EXPECT_EQ(r["SsDist"], "5.6");
  EXPECT_EQ(r["TcTime"], "1200");
  EXPECT_TRUE(Logged(r, "09:41 5.60km"));
  // The tick starts the stage at the typed minute, not the proposed one.
  EXPECT_EQ(r["SsPhase"], "2");
  EXPECT_EQ(r["SsStartTime"], "34860");
  EXPECT_EQ(r.log.front(), "<<SS STA>>");
}

// The start minute comes while the SS start dialog is open: the tick starts
// the stage at the proposed minute and what was typed is dropped.
TEST(ReplayCommands, StageStartedWhileTheSsStartDialogIsOpenDropsTheTypedValues) {
  const Outcome r =
      Drive({"09:39:20 page Stg", "09:39:20 press SpeedButtonSta wait=50 0945 7.77 1 1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r["SsStartMin"], "40");  // proposed at :20, the next minute
  EXPECT_EQ(r["SsDist"], "0");
  EXPECT_EQ(r["TcDist"], "0");
  EXPECT_TRUE(Logged(r, "<<SS STA>>"));
  EXPECT_FALSE(Logged(r, "<<SS>>"));
}

// The distance edit opened before the start is still taken after it.
TEST(ReplayCommands, SsDistanceEditOpenAcrossTheStartIsStillTaken) {
  const Outcome r = Drive({"09:39:10 page Stg", "09:39:10 press SpeedButtonSta",
                           "09:39:30 dblclick PanelSSdist wait=40 5.60"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r["SsStartMin"], "40");
  EXPECT_EQ(r["SsDist"], "5.6");
  ASSERT_GE(r.log.size(), 2u);
  EXPECT_TRUE(Logged(r, "<<SS(replace)>>"));
  EXPECT_TRUE(Logged(r, "09:40 5.60km"));
}

// Keys run what the page shown has for them, with their answers.
TEST(ReplayCommands, KeysActOnThePageShown) {
  const Outcome r = Drive({
      "09:30:10 key T",  // the GPS page: T does nothing
      "09:30:20 page Stg",
      "09:30:20 key T = 3.40 15",
      "09:31:00 key Space",
      "09:32:00 key Ctrl+Shift+N",
      "09:32:30 key Ctrl+Shift+Plus",
  });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r["TcStartMin"], "30");
  EXPECT_EQ(r["TcTime"], "900");
  EXPECT_EQ(r["TcDueMin"], "45");
  EXPECT_EQ(r["MarkRingCount"], "1");
  EXPECT_EQ(r["CountDir"], "1");
  ASSERT_FALSE(r.log.empty());
  EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "<<TC>>"), 1);
  EXPECT_TRUE(Logged(r, "09:30 + 00:15 = 09:45"));
}

TEST(ReplayCommands, WhatTheDialogCannotTakeIsNamedAndTheRunGoesOn) {
  const Outcome r =
      Drive({"09:30:20 dblclick PanelMapTripStack od=9.80", "09:30:30 dblclick PanelTrgMap 1.20"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("commands.actions:1: \"od=9.80\": the K calculator is hidden"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r["MapK"], "1");
}

TEST(ReplayCommands, ADialogOpenWhenTheInputEndsIsNamed) {
  const Outcome r = Drive({"09:49:00 page Stg", "09:49:00 press SpeedButtonTc wait=120 = 1 10"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("commands.actions:2: the input ended at 09:49:34.000 while the dialog"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r["TcTime"], "600");  // the dialog closes where the clock stopped
}

TEST(ReplayCommands, UsageErrorsNameTheLineAndRunNothing) {
  struct Case {
    std::vector<std::string> actions;
    std::vector<std::string> extra;
    std::string message;
  } const cases[] = {
      {{"09:31:00 press SpeedButtonNope"}, {}, ":1: no press handler on \"SpeedButtonNope\""},
      {{"09:31:00 map", "09:31:01 press SpeedButtonSta 1 2 3 4 5"}, {}, ":2: SpeedButtonSta has 4"},
      {{"09:31:00 key F12"}, {}, ":1: key wants"},
      {{"09:31:00 press ButtonSsDatClr perhaps"}, {}, ":1: ButtonSsDatClr asks a question"},
  };
  for (const Case& c : cases) {
    const Outcome r = Drive(c.actions, c.extra);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  const Outcome untimed =
      RunWith({"--bias", "-540", "--date", "2024-05-18", "--actions",
               WriteTemp("untimed.actions", {"09:31:00 press SpeedButtonMark"}), DriveFile()});
  EXPECT_EQ(untimed.status, 2);
  EXPECT_EQ(untimed.out, "");
  EXPECT_NE(untimed.err.find("untimed.actions:1: press, dblclick and key need --tick"),
            std::string::npos)
      << untimed.err;
}

}  // namespace
}  // namespace ordax
