// The summary a person reads at the end of a run, instead of the state or
// before it.
#include "replay/replay_summary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "replay_test_util.h"

namespace ordax {
namespace {

using testing::Outcome;
using testing::RunWith;
using testing::TestTempDir;
using testing::WriteTemp;

// The synthetic drive at 1 Hz, 09:30:00 to 09:49:34 local at UTC+9, stage
// 09:40:00 to 09:43:49.773.
const std::string& DriveFile() {
  // The lambda runs once, on the first call, so the drive is generated and written a single time
  // however often a test asks for it. Each fix gives an RMC line followed by its GGA.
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
    return WriteTemp("summary_drive.nmea", lines);
  }();
  return path;
}

// Times are local. S arms 09:40 over 5.60 km, with 3.25 km and 20 min for the liaison after it.
// Enter ends the stage 229.773 s after its start, which the summary shows as 3:49.8.
const std::vector<std::string> kStage = {"09:30:05 page Stg", "09:30:05 key T 0930 3.40 15",
                                         "09:36:00 key S 0940 5.60 3.25 20", "09:41:30 key Space",
                                         "09:43:49.773 key Enter"};

// `extra` goes in before the input file, which stays last. A bias of -540 minutes puts local time
// nine hours ahead of UTC, so the drive's 00:30 UTC is the script's 09:30.
Outcome RunDay(std::vector<std::string> actions, std::vector<std::string> extra) {
  std::vector<std::string> args = {"--bias",
                                   "-540",
                                   "--date",
                                   "2024-05-18",
                                   "--tick",
                                   "--actions",
                                   WriteTemp("summary.actions", actions)};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back(DriveFile());
  return RunWith(args);
}

// Text after the last newline is left out, so a final line that lacks one is not counted.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

TEST(ReplaySummary, AFinishedStageItsLiaisonAndTheFilesWrittenInsteadOfTheState) {
  const std::filesystem::path data = TestTempDir() + "/summary-data";
  std::filesystem::create_directories(data);
  // Read by the run but not written: not among the files written.
  std::ofstream(data / "ORDAXcarWayPnt.txt") << "35.3,137.1,start\r\n";
  const Outcome r = RunDay(kStage, {"--data", data.string(), "--summary"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_GE(lines.size(), 11u) << r.out;
  EXPECT_EQ(lines[0], "--- summary");
  EXPECT_EQ(lines[1], "Stage results: 1 stage");
  EXPECT_EQ(lines[2].rfind("  1  3:49.8 (total 3:49.8)  5.", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind("Last stage: 09:40 to 09:43:49.8, 3:49.8 over 5.", 0), 0u) << lines[3];
  EXPECT_NE(lines[3].find("(road book 5.60 km), average 8"), std::string::npos) << lines[3];
  // 20 min from 09:44 gives 10:04, and 3.25 km in a third of an hour is 9.75 km/h, shown as 9.8.
  // The 68 is the length of the expected text, so whatever follows the due time is free.
  EXPECT_EQ(lines[4].substr(0, 68),
            "Liaison: from 09:44, 20 min for 3.25 km (target 9.8 km/h), due 10:04")
      << lines[4];
  EXPECT_EQ(lines[7], "Marks: 1   Log entries: 9");
  EXPECT_EQ(lines[8], "Files written to " + data.string() + "/:");
  std::vector<std::string> written(lines.begin() + 9, lines.end());
  ASSERT_EQ(written.size(), 5u) << r.out;  // results, marks, day track, stage path, log
  EXPECT_EQ(written[0].substr(0, 19), "  ORDAXcarDat.txt (");
  EXPECT_EQ(written[1].substr(0, 20), "  ORDAXcarMark.txt (");
  for (const std::string& w : written) {
    EXPECT_EQ(w.find("WayPnt"), std::string::npos);
    EXPECT_EQ(w.substr(w.size() - 7), " bytes)");
  }
  // The state and the log stay behind --state.
  EXPECT_TRUE(r.values.empty()) << r.out;
  // RunWith fills the log only from lines after "--- log", so an empty one means nothing was
  // printed there.
  EXPECT_TRUE(r.log.empty());
}

TEST(ReplaySummary, WithStateTheStateAndLogFollow) {
  const Outcome r = RunDay(kStage, {"--summary", "--state"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("--- summary\n", 0), 0u);
  EXPECT_EQ(r.out.find("Files written"), std::string::npos) << "no data folder";
  // The state gives the same stage time in seconds: 3 * 60 + 49.8.
  EXPECT_EQ(r["SsTime"], "229.8");
  EXPECT_FALSE(r.log.empty());
  // If the marks line were missing, find would return npos, which is less than nothing, and the
  // check would fail.
  EXPECT_LT(r.out.find("Marks: 1"), r.out.find("GpsHour="));
}

TEST(ReplaySummary, AStageArmedOrRunningSaysSo) {
  struct Case {
    const char* untilUtc;  // the input ends after this fix
    const char* stage;
    bool liaison;  // "jrc" clears the liaison while a stage is armed or runs
  };
  // In local time the cuts fall at 09:30:10, after T but before S; at 09:38, after S but before
  // the start; and at 09:42, between the start and Enter.
  const Case cases[] = {
      {"003010", "Stage: none finished", true},
      {"003800", "Stage: armed for 09:40, 5.60 km", false},
      {"004200", "Stage: running since 09:40, 1:59.0 so far over ", false},
  };
  std::vector<std::string> lines;
  std::ifstream in(DriveFile());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (const Case& c : cases) {
    std::vector<std::string> cut;
    for (std::string line : lines) {
      // The time follows the seven characters of "$GPRMC," or "$GPGGA,". Six digits compare as
      // text in time order because the drive does not cross midnight; the fix at the limit itself
      // is kept.
      if (line.substr(7, 6) > c.untilUtc) break;
      // getline leaves the '\r' on, and WriteTemp adds "\r\n" again, so it has to come off here.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      cut.push_back(line);
    }
    const Outcome r =
        RunWith({"--bias", "-540", "--date", "2024-05-18", "--tick", "--actions",
                 WriteTemp("summary.actions", kStage), "--summary", WriteTemp("cut.nmea", cut)});
    EXPECT_EQ(r.status, 0) << r.err;
    // The leading newline ties the match to the start of a line.
    EXPECT_NE(r.out.find(std::string("\n") + c.stage), std::string::npos) << c.untilUtc << "\n"
                                                                          << r.out;
    EXPECT_EQ(r.out.find("\nLiaison: ") != std::string::npos, c.liaison) << c.untilUtc;
  }
}

}  // namespace
}  // namespace ordax
