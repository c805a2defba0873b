// Runs the real ordax-dtb on files our writers made.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "files/day_track_file.h"
#include "files/path_file.h"
#include "files/path_record_codec.h"
#include "files/text_file.h"
#include "support/file_test_support.h"
#include "support/run_tool.h"
#include "support/stream_tool.h"

namespace ordax {
namespace {

test::ToolRun RunTool(const test::ScratchFolder& dir, std::vector<std::string> args) {
  return test::RunTool(ORDAX_DTB_TOOL, dir, std::move(args));
}

// A 12-point stage: every point distinct and moving, so the file keeps them all.
class DtbToolTest : public ::testing::Test {
 protected:
  // Writes the stage through the real saver, which leaves the file's name in SsPathFileName for
  // the tests. A constructor cannot use ASSERT macros, as they return from the function, hence the
  // EXPECT.
  DtbToolTest() {
    for (int i = 0; i < 12; ++i) {
      const auto k = static_cast<std::size_t>(i);
      p_.PathLat[k] = 35.1234567L + i * 0.0001L;
      p_.PathLon[k] = 136.1234567L;
      p_.PathAlt[k] = 123.45L;
      p_.PathSpeed[k] = 36;
      p_.PathCourse[k] = 270;
      p_.PathTrip[k] = i * 0.011L;
      p_.PathSats[k] = 8;
      p_.PathDate[k] = EncodeDate(2011, 5, 14);
      // 47107.2 seconds after midnight is 13:05:07.2, since 13 * 3600 + 5 * 60 + 7.2 = 47107.2.
      // Points follow one second apart.
      p_.PathTime[k] = 47107.2L + i;
    }
    s_.PathCount = 12;
    s_.PathKind = "SS";
    ManualClock clock(EncodeDateTime({2011, 5, 14, 17, 30, 0, 0}));
    std::string error;
    EXPECT_TRUE(SaveStagePath(s_, p_, ref_, dir_.Path(), clock, error)) << error;
    file_ = s_.SsPathFileName;
  }
  test::ScratchFolder dir_;
  RallyState s_;
  PathBuffers p_;
  ReferencePath ref_;
  std::string file_;
};

TEST_F(DtbToolTest, CsvGivesTheExportLines) {
  const test::ToolRun r = RunTool(dir_, {"csv", file_});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The buffers still hold what was saved, so equal text shows that the file and the tool's
  // decoding lose nothing the export prints.
  EXPECT_EQ(r.Out, StagePathCsv(p_, s_.PathCount));
}

TEST_F(DtbToolTest, DumpPrintsOneLinePerRecord) {
  const test::ToolRun r = RunTool(dir_, {"dump", file_});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const std::vector<std::string> lines = SplitTextLines(r.Out);
  // One heading line and twelve records.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(
      lines[1],
      "0 2011/05/14 13:05:07.200 0.000000000 0.000 35.1234567 136.1234567 123.45 36.00 270.00 "
      "0.000 8");
  // Elapsed time is printed in days and then in seconds: 11 / 86400 = 0.000127315. The 42
  // characters stop at the decimal point, so the digits after it are left open.
  EXPECT_EQ(lines[12].substr(0, 42), "11 2011/05/14 13:05:18.200 0.000127315 11.");
}

TEST_F(DtbToolTest, GpxTrackInUtc) {
  // The bias is in minutes and is added to local time to get UTC: 13:05:07.2 less 540 minutes is
  // 04:05:07.2.
  const test::ToolRun r = RunTool(dir_, {"gpx", "--bias", "-540", file_});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\"", 0), 0u);
  EXPECT_NE(r.Out.find("<name>SS201105141730</name>"), std::string::npos);
  EXPECT_NE(r.Out.find("<trkpt lat=\"35.1234567\" lon=\"136.1234567\">\n"
                       "        <ele>123.45</ele>\n"
                       "        <time>2011-05-14T04:05:07.200Z</time>"),
            std::string::npos);
  // The file holds 36 km/h, and the track gives metres per second.
  EXPECT_NE(r.Out.find("<gpxtpx:speed>10.000</gpxtpx:speed>"), std::string::npos);
  std::size_t points = 0;
  // Stepping one past each hit keeps find from returning the same point for ever.
  for (std::size_t at = 0; (at = r.Out.find("<trkpt ", at)) != std::string::npos; ++at) ++points;
  EXPECT_EQ(points, 12u);
  EXPECT_EQ(r.Out.substr(r.Out.size() - 7), "</gpx>\n");
}

// Without --bias the times of 13:05 on 14 May are local times of the zone
// they were recorded in: summer time in Berlin.
TEST_F(DtbToolTest, GpxTimesTakeTheZonesOffsetAtTheirOwnDate) {
  struct Case {
    const char* zone;
    const char* setting;  // ORDAX_UTC_OFFSET
    const char* utc;
  };
  // Berlin is two hours ahead in May, so 13:05 becomes 11:05. In a POSIX zone string the sign is
  // reversed, so JST-9 lies nine hours east. The last row shows that ORDAX_UTC_OFFSET wins over
  // TZ: three hours west gives 16:05.
  const Case cases[] = {
      {"Europe/Berlin", nullptr, "2011-05-14T11:05:07.200Z"},
      {"JST-9", nullptr, "2011-05-14T04:05:07.200Z"},
      {"Europe/Berlin", "-03:00", "2011-05-14T16:05:07.200Z"},
  };
  const char* oldZone = std::getenv("TZ");
  // The text is copied because a later setenv may invalidate the pointer from getenv.
  const std::string zoneBefore = oldZone != nullptr ? oldZone : "";
  for (const Case& c : cases) {
    // A named zone needs the system's zone files, so its rows are skipped where they are not
    // installed. JST-9 carries its own rule and runs anywhere.
    if (c.zone[0] == 'E' && !std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin")) continue;
    ::setenv("TZ", c.zone, 1);
    // The tool inherits this environment, so a setting left from the row before or from the shell
    // has to be removed.
    if (c.setting != nullptr) {
      ::setenv("ORDAX_UTC_OFFSET", c.setting, 1);
    } else {
      ::unsetenv("ORDAX_UTC_OFFSET");
    }
    const test::ToolRun r = RunTool(dir_, {"gpx", file_});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find(std::string("<time>") + c.utc + "</time>"), std::string::npos)
        << c.zone << "\n"
        << r.Out.substr(0, 600);
  }
  ::setenv("ORDAX_UTC_OFFSET", "+2", 1);
  const test::ToolRun bad = RunTool(dir_, {"gpx", file_});
  // An offset written as +2 is refused rather than guessed at, and the message names the variable.
  EXPECT_EQ(bad.Status, 2);
  EXPECT_NE(bad.Err.find("ORDAX_UTC_OFFSET"), std::string::npos) << bad.Err;
  ::unsetenv("ORDAX_UTC_OFFSET");
  // An unset TZ and an empty one mean different things, so the variable is removed again if it was
  // not there before.
  if (oldZone != nullptr) {
    ::setenv("TZ", zoneBefore.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
}

TEST_F(DtbToolTest, ReadsTheDayTrackFile) {
  DayTrack track;
  track.DayTrackCount = 3;
  track.Records[2].Lat = 35.5L;
  ManualClock clock(EncodeDateTime({2011, 5, 14, 18, 5, 0, 0}));
  std::string error;
  ASSERT_TRUE(SaveDayTrack(track, dir_.Path(), clock, error));
  const test::ToolRun r = RunTool(dir_, {"dump", dir_ / "QZ201105141805.dtb"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // Day tracks share the 128-byte record with stage paths, so the same dump reads both: a heading
  // and three records.
  EXPECT_EQ(SplitTextLines(r.Out).size(), 4u);
  EXPECT_NE(r.Out.find(" 35.5000000 "), std::string::npos);
}

// Covers files without one whole record, paths that cannot be read, and wrong arguments. In each
// case nothing goes to standard output, not even the opening of a GPX document.
TEST_F(DtbToolTest, BadInputIsAClearErrorWithStatusTwo) {
  test::WriteBytes(dir_ / "empty.dtb", "");
  test::WriteBytes(dir_ / "short.dtb", std::string(100, '\0'));
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"dump", dir_ / "empty.dtb"}, "empty.dtb: empty: not a path or day-track file"},
      {{"gpx", dir_ / "short.dtb"}, "short.dtb: truncated: 100 bytes after the last whole record"},
      {{"csv", dir_ / "none.dtb"}, "none.dtb: No such file or directory"},
      {{"gpx", dir_.Path()}, "Is a directory"},
      {{"gpx", "--bias", "x", file_}, "--bias"},
      {{"show", file_}, "usage"},
      {{}, "usage"},
  };
  for (const Case& c : cases) {
    const test::ToolRun r = RunTool(dir_, c.args);
    EXPECT_EQ(r.Status, 2) << c.message;
    EXPECT_NE(r.Err.find(c.message), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "");
  }
}

// A file cut short, as by a power cut during a copy: its whole records are
// still shown, and the rest is named.
TEST_F(DtbToolTest, TruncatedFileShowsItsWholeRecordsAndNamesTheRest) {
  std::string bytes = test::ReadBytes(file_);
  // Three whole records and 50 bytes of a fourth, 434 bytes in all. The dump then has a heading
  // and three lines, and the status of 2 still reports the damage.
  bytes.resize(3 * PathRecord::kFileSize + 50);
  test::WriteBytes(dir_ / "cut.dtb", bytes);
  const test::ToolRun dump = RunTool(dir_, {"dump", dir_ / "cut.dtb"});
  EXPECT_EQ(dump.Status, 2);
  EXPECT_EQ(SplitTextLines(dump.Out).size(), 4u);
  EXPECT_EQ(dump.Err, "ordax-dtb: " + (dir_ / "cut.dtb") +
                          ": truncated: 50 bytes after the last whole record (3 records of 128 "
                          "bytes)\n");
  const test::ToolRun gpx = RunTool(dir_, {"gpx", "--bias", "0", dir_ / "cut.dtb"});
  EXPECT_EQ(gpx.Status, 2);
  EXPECT_EQ(gpx.Out.substr(gpx.Out.size() - 7), "</gpx>\n") << "still a whole document";
}

// Values no drive gives, from a damaged file: the dump marks them, the exports
// leave their record out, and none is printed at its full length (1e4900 has
// 4,933 digits).
TEST_F(DtbToolTest, CorruptValuesAreShownAsSuch) {
  std::string bytes = test::ReadBytes(file_);
  // Byte 128 is where record 1 begins. Decoding, changing two fields and encoding in place leaves
  // its other values readable, so the dump can show them beside the marks.
  PathRecord r = DecodePathRecord(reinterpret_cast<const unsigned char*>(bytes.data()) + 128);
  r.Alt = 1e4900L;
  r.Lat = std::numeric_limits<Extended>::quiet_NaN();
  EncodePathRecord(r, reinterpret_cast<unsigned char*>(bytes.data()) + 128);
  test::WriteBytes(dir_ / "bad.dtb", bytes);

  const test::ToolRun dump = RunTool(dir_, {"dump", dir_ / "bad.dtb"});
  EXPECT_EQ(dump.Status, 2);
  const std::vector<std::string> lines = SplitTextLines(dump.Out);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[2],
            "1 2011/05/14 13:05:08.200 0.000011574 1.000 corrupt 136.1234567 corrupt 36.00 "
            "270.00 0.011 8");
  EXPECT_EQ(dump.Err, "ordax-dtb: " + (dir_ / "bad.dtb") +
                          ": 1 of 12 records hold corrupt values (marked \"corrupt\")\n");
  const test::ToolRun csv = RunTool(dir_, {"csv", dir_ / "bad.dtb"});
  EXPECT_EQ(csv.Status, 2);
  // The CSV has no heading line, so twelve records less one make eleven lines.
  EXPECT_EQ(SplitTextLines(csv.Out).size(), 11u);
  EXPECT_NE(csv.Err.find("1 of 12 records hold corrupt values (left out)"), std::string::npos);
  const test::ToolRun gpx = RunTool(dir_, {"gpx", "--bias", "0", dir_ / "bad.dtb"});
  EXPECT_EQ(gpx.Status, 2);
  // Record 1 had latitude 35.1234567 + 0.0001 = 35.1235567 before the change. Its neighbour,
  // record 2, must still be exported.
  EXPECT_EQ(gpx.Out.find("lat=\"35.1235567\""), std::string::npos);
  EXPECT_NE(gpx.Out.find("lat=\"35.1236567\""), std::string::npos);

  // Bytes of no path at all: every line stays short.
  std::string garbage(1024 * 128, '\0');
  // A fixed seed gives the same bytes on each run. The top byte is taken because the low bits of
  // such a generator repeat after short periods.
  uint32_t x = 12345;
  for (char& c : garbage) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  test::WriteBytes(dir_ / "garbage.dtb", garbage);
  const test::ToolRun g = RunTool(dir_, {"dump", dir_ / "garbage.dtb"});
  EXPECT_EQ(g.Status, 2);
  std::size_t longest = 0;
  for (const std::string& line : SplitTextLines(g.Out)) longest = std::max(longest, line.size());
  EXPECT_LT(longest, 200u);
  EXPECT_EQ(SplitTextLines(g.Out).size(), 1025u);
}

// A device without end: records come out as they are read, in flat memory.
TEST(DtbTool, StreamsEndlessInputInFlatMemory) {
  // 8 MiB of text. A tool that read its whole input before printing would not deliver a byte, as
  // this input has no end.
  const std::size_t want = 8 << 20;
  const test::StreamRun r = test::StreamTool(ORDAX_DTB_TOOL, {"dump", "/dev/zero"}, nullptr, want,
                                             std::chrono::seconds(20));
  ASSERT_GE(r.Out.size(), want) << "no output while the input runs on";
  // Skips the heading and checks the first record: a timestamp of zero is day 0 of this calendar,
  // 30 December 1899.
  EXPECT_EQ(r.Out.substr(r.Out.find('\n') + 1, 27), "0 1899/12/30 00:00:00.000 0");
  // A reading of 0 would mean that memory was not measured, and the 64 MiB limit below would then
  // pass without proving anything.
  EXPECT_GT(r.MaxRssKb, 0);
  EXPECT_LT(r.MaxRssKb, 64 * 1024);
}

}  // namespace
}  // namespace ordax
