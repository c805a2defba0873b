/*
 * Saves and exports driven paths and checks the file names, the 128-byte records and the CSV
 * lines. The fixture holds the state, the point buffers, an empty reference and a clock set by
 * hand; a test fills the buffers through Add or Drive and then calls Save or ExportCsv, which work
 * on that shared state. The binary file thins the points and needs at least ten records, while the
 * CSV keeps every point. The clock only matters for names built from the time.
 */
#include "files/path_file.h"

#include <gtest/gtest.h>

#include "record/reference_path.h"
#include "support/file_test_support.h"

namespace ordax {
namespace {

const Timestamp kDay = EncodeDate(2011, 5, 14);

// A finished path built point by point, stored under the clock's 17:30.
class PathFileTest : public ::testing::Test {
 protected:
  // Names carry the time down to the minute, so the 12 seconds do not show: files are called
  // 201105141730.
  PathFileTest() : clock_(EncodeDateTime({2011, 5, 14, 17, 30, 12, 0})) {}

  // Appends at PathCount and then raises it, so setting PathCount to 0 starts a new path in the
  // same buffers. Altitude, trip and satellites derive from the index, which lets a test tell
  // which point a record came from: point 11 has 111, 0.11 and 11.
  void Add(Extended lat, Extended lon, Extended speed, Extended time, Timestamp date = kDay) {
    const auto i = static_cast<std::size_t>(s_.PathCount);
    p_.PathLat[i] = lat;
    p_.PathLon[i] = lon;
    p_.PathAlt[i] = 100 + i;
    p_.PathDate[i] = date;
    p_.PathTime[i] = time;
    p_.PathTrip[i] = i / 100.0L;
    p_.PathCourse[i] = 360;
    p_.PathSpeed[i] = speed;
    p_.PathSats[i] = static_cast<Integer>(i % 12);
    ++s_.PathCount;
  }
  // n points 10 m apart northward, one a second from 10:00:00.
  void Drive(int n, std::string kind) {
    s_.PathKind = std::move(kind);
    for (int i = 0; i < n; ++i) Add(35.5L + i * 0.00009L, 136.25L, 40, 36000 + i);
  }
  // The error text is cleared first, so that what a test prints belongs to this call.
  bool Save() {
    error_.clear();
    return SaveStagePath(s_, p_, ref_, dir_.Path(), clock_, error_);
  }
  bool ExportCsv() {
    error_.clear();
    return ExportStagePathCsv(s_, p_, ref_, dir_.Path(), clock_, error_);
  }

  test::ScratchFolder dir_;
  ManualClock clock_;
  RallyState s_;
  PathBuffers p_;
  ReferencePath ref_;
  std::string error_;
};

TEST(PathFileNames, ThreeFormsAndTheirCsvNames) {
  // At 17:30:59.9 the name must still say 1730: the time is cut to the minute, not rounded up.
  const Timestamp now = EncodeDateTime({2011, 5, 14, 17, 30, 59, 900});
  struct Case {
    const char* kind;
    bool reference;
    Extended lat, lon;
    const char* path;
    const char* csv;
  } cases[] = {
      {"RECC", false, 35.5L, 136.25L, "PTH_3550000001362500000.dtb", "PTH_3550000001362500000.csv"},
      {"RECC", false, 5.12345678L, 6.5L, "PTH_0512345670065000000.dtb",
       "PTH_0512345670065000000.csv"},
      {"RECC", false, -33.5L, -70.25L, "PTH_-335000000-0702500000.dtb",
       "PTH_-335000000-0702500000.csv"},
      {"SS", false, 35.5L, 136.25L, "SS201105141730.dtb", "_SS201105141730.csv"},
      {"SS", true, 35.5L, 136.25L, "SS201105141730.dtb", "_SS201105141730.csv"},
      {"RECC", true, 35.5L, 136.25L, "RECC201105141730.dtb", "_RECC201105141730.csv"},
  };
  // A recce without a reference is named by its position times 10^7, cut off, not rounded:
  // 5.12345678 becomes 051234567. Latitude is padded to 9 digits and longitude to 10, with a minus
  // sign on top of these, as in -0702500000. Names made from the time get a leading underscore for
  // the CSV; position names do not.
  for (const Case& c : cases) {
    const PathFileNames n = StagePathNames(c.kind, c.reference, c.lat, c.lon, now);
    EXPECT_EQ(n.Path, c.path);
    EXPECT_EQ(n.Csv, c.csv);
  }
}

TEST_F(PathFileTest, RecordsCarryEachPointAtItsOffsets) {
  s_.PathKind = "SS";
  // The first point is at 46352.6 s, which is 12:52:32.600, the start that all elapsed times are
  // counted from.
  for (int i = 0; i < 12; ++i)
    Add(35.1234567L + i * 0.0001L, 136.1234567L, 87.65L, 46352.6L + i * 0.2L);
  p_.PathTime[11] = 47107.2L;  // 13:05:07.200, 754.6 s after the first point
  ASSERT_TRUE(Save()) << error_;
  EXPECT_EQ(s_.SsPathFileName, dir_ / "SS201105141730.dtb");
  const std::string bytes = test::ReadBytes(s_.SsPathFileName);
  ASSERT_EQ(bytes.size(), 12u * 128);

  const double t0 = EncodeDateTime({2011, 5, 14, 12, 52, 32, 600});
  EXPECT_EQ(test::DoubleAt(bytes, 0), t0);
  EXPECT_EQ(test::DoubleAt(bytes, 8), 0.0);
  EXPECT_EQ(test::X87At(bytes, 16), 0.0L);
  const std::size_t last = 11 * 128;
  const double t11 = EncodeDateTime({2011, 5, 14, 13, 5, 7, 200});
  EXPECT_EQ(test::DoubleAt(bytes, last), t11);
  EXPECT_EQ(test::DoubleAt(bytes, last + 8), t11 - t0);
  // The elapsed seconds come from the difference of two dates held as doubles, so they carry that
  // rounding and are not exactly 754.6. The exact check repeats the same arithmetic, and the next
  // one allows for the difference.
  EXPECT_EQ(test::X87At(bytes, last + 16), static_cast<long double>(t11 - t0) * 86400);
  EXPECT_NEAR(static_cast<double>(test::X87At(bytes, last + 16)), 754.6, 1e-5);
  EXPECT_EQ(test::X87At(bytes, last + 32), p_.PathLat[11]);
  EXPECT_EQ(test::X87At(bytes, last + 48), p_.PathLon[11]);
  EXPECT_EQ(test::X87At(bytes, last + 64), 111.0L);
  EXPECT_EQ(test::X87At(bytes, last + 80), 87.65L);
  EXPECT_EQ(test::X87At(bytes, last + 96), 360.0L);
  EXPECT_EQ(test::X87At(bytes, last + 112), 0.11L);
  EXPECT_EQ(test::Int32At(bytes, last + 124), 11);
}

TEST_F(PathFileTest, RepeatedPositionsAndStandingReccePointsAreLeftOut) {
  struct Case {
    const char* kind;
    int records;
  } cases[] = {{"SS", 13}, {"RECC", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The fixture is shared by both rounds, so the second kind must start again at slot 0.
    s_.PathCount = 0;
    s_.PathKind = c.kind;
    Add(35.5L, 136.25L, 0, 36000);  // the first point stands, and is kept
    Add(35.5L, 136.25L, 0, 36001);  // same position: left out for every kind
    for (int i = 1; i <= 10; ++i) Add(35.5L + i * 0.0001L, 136.25L, 30, 36001 + i);
    Add(35.5L + 11 * 0.0001L, 136.25L, 0, 36020);  // standing at a new position
    Add(35.5L + 12 * 0.0001L, 136.25L, 0, 36021);
    // Repeats point 12, but in a recce that one was left out, so it differs from
    // the last record written.
    Add(35.5L + 12 * 0.0001L, 136.25L, 5, 36022);
    // Fifteen points went in. An SS drops the two repeats and keeps 13. A recce drops the first
    // repeat and the two standing points but keeps the last one, which makes 12.
    const EncodedPath e = EncodeStagePath(p_, s_.PathCount, c.kind);
    EXPECT_EQ(e.Records, c.records);
    EXPECT_EQ(test::X87At(e.Bytes, (e.Records - 1) * 128 + 32), 35.5L + 12 * 0.0001L);
    // The record before the last shows the difference: for an SS it is the standing point 11, for
    // a recce the last moving point, 10.
    EXPECT_EQ(test::X87At(e.Bytes, (e.Records - 2) * 128 + 32),
              std::string(c.kind) == "SS" ? 35.5L + 11 * 0.0001L : 35.5L + 10 * 0.0001L);
  }
}

TEST_F(PathFileTest, ShortPathLeavesNoFileButTheCsvKeepsEveryPoint) {
  Drive(5, "RECC");
  // Too few points for a path file is not an error: Save returns true and simply writes nothing,
  // while the CSV gets all five lines.
  ASSERT_TRUE(ExportCsv()) << error_;
  ASSERT_TRUE(Save()) << error_;
  EXPECT_EQ(test::FileNames(dir_.Path()), std::set<std::string>{"PTH_3550000001362500000.csv"});
  EXPECT_EQ(test::CrLfLines(test::ReadBytes(dir_ / "PTH_3550000001362500000.csv")).size(), 5u);
}

TEST_F(PathFileTest, ShortStageClearsTheFileNameAndKeepsAnEarlierFile) {
  Drive(12, "SS");
  ASSERT_TRUE(Save());
  const std::string first = test::ReadBytes(dir_ / "SS201105141730.dtb");
  // Drive appends, so without this reset the second path would have 21 points and be saved.
  s_.PathCount = 0;
  Drive(9, "SS");  // nine distinct points: one short of a path file
  // A name left from an earlier stage must be cleared, or it would point to a file that does not
  // hold this path.
  s_.SsPathFileName = "stale";
  ASSERT_TRUE(Save());
  EXPECT_EQ(s_.SsPathFileName, "");
  EXPECT_EQ(test::ReadBytes(dir_ / "SS201105141730.dtb"), first);
}

TEST_F(PathFileTest, TwoStagesInOneMinuteShareTheNameAndTheSecondReplacesTheFirst) {
  Drive(12, "SS");
  ASSERT_TRUE(Save());
  s_.PathCount = 0;
  Drive(20, "SS");
  // Half a minute, as a fraction of a day, moves the clock from 17:30:12 to 17:30:42, which is
  // still the same name.
  clock_.Set(clock_.Now() + 30.0 / 86400);
  ASSERT_TRUE(Save());
  EXPECT_EQ(test::FileNames(dir_.Path()), std::set<std::string>{"SS201105141730.dtb"});
  EXPECT_EQ(test::ReadBytes(s_.SsPathFileName).size(), 20u * 128);
}

TEST_F(PathFileTest, ReferenceLoadedMakesTheRecceATimeNamedFile) {
  Drive(12, "RECC");
  // The count alone switches the naming; no reference points are filled in.
  ref_.RefCount = 100;
  ASSERT_TRUE(Save());
  ASSERT_TRUE(ExportCsv());
  EXPECT_EQ(test::FileNames(dir_.Path()),
            (std::set<std::string>{"RECC201105141730.dtb", "_RECC201105141730.csv"}));
  EXPECT_EQ(s_.SsPathFileName, "");  // only an SS names its file
}

TEST_F(PathFileTest, CsvLineFormatAndTheDayAfterMidnight) {
  s_.PathKind = "SS";
  Add(35.1234567L, 136.1234567L, 87.65L, 46352.6L);
  p_.PathAlt[0] = 123.45L;
  p_.PathCourse[0] = 270;
  p_.PathTrip[0] = 12.345L;
  p_.PathSats[0] = 8;
  // The first point's time is moved to 13:05:07.200 after Add, so elapsed times count from there
  // and its own is zero.
  p_.PathTime[0] = 47107.2L;
  Add(35.1L, 136.1L, 0, 86399.5L);
  Add(35.1L, 136.1L, 0, 0.25L, kDay + 1);
  s_.PathCount = 3;
  const std::string csv = StagePathCsv(p_, s_.PathCount);
  const std::vector<std::string> lines = test::CrLfLines(csv);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "2011/05/14 13:05:07.200,00:00:00.000,35.1234567,136.1234567,123.45,87.65,270.00,"
            "12.345,8");
  // 86399.5 - 47107.2 is 39292.3 s, or 10:54:52.300.
  EXPECT_EQ(lines[1].substr(0, 36), "2011/05/14 23:59:59.500,10:54:52.300");
  // The date takes part in the difference: 86400.25 - 47107.2 is 39293.05 s. From the time of day
  // alone it would be negative. The point also repeats the position before it, yet has its own
  // line.
  EXPECT_EQ(lines[2].substr(0, 36), "2011/05/15 00:00:00.250,10:54:53.050");

  // Fresh buffers give a second point a known elapsed time: 754.6 s is 12 minutes and 34.6 s.
  PathBuffers q;
  q.PathDate[0] = q.PathDate[1] = kDay;
  q.PathTime[0] = 46352.6L;
  q.PathTime[1] = 47107.2L;
  q.PathLat[1] = 35.1234567L;
  q.PathLon[1] = 136.1234567L;
  q.PathAlt[1] = 123.45L;
  q.PathSpeed[1] = 87.65L;
  q.PathCourse[1] = 270;
  q.PathTrip[1] = 12.345L;
  q.PathSats[1] = 8;
  EXPECT_EQ(test::CrLfLines(StagePathCsv(q, 2))[1],
            "2011/05/14 13:05:07.200,00:12:34.600,35.1234567,136.1234567,123.45,87.65,270.00,"
            "12.345,8");
}

TEST_F(PathFileTest, EmptyPathWritesNothingAndFailuresAreReported) {
  s_.PathKind = "SS";
  // With no points both calls succeed and create no file, not even an empty CSV.
  ASSERT_TRUE(Save());
  ASSERT_TRUE(ExportCsv());
  EXPECT_TRUE(test::FileNames(dir_.Path()).empty());

  Drive(12, "SS");
  s_.SsPathFileName = "stale";
  // The folder is not created on demand. A failed save clears the stage's file name too, so it
  // cannot refer to a file that was not written.
  EXPECT_FALSE(SaveStagePath(s_, p_, ref_, dir_ / "gone/", clock_, error_));
  EXPECT_EQ(error_, dir_ / "gone/SS201105141730.dtb: No such file or directory");
  EXPECT_EQ(s_.SsPathFileName, "");
  EXPECT_FALSE(ExportStagePathCsv(s_, p_, ref_, dir_ / "gone/", clock_, error_));
  EXPECT_EQ(error_, dir_ / "gone/_SS201105141730.csv: No such file or directory");
}

}  // namespace
}  // namespace ordax
