// What --dump prints, from the text functions and from the program itself.
#include "feedview/feed_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "feed_block_rig.h"
#include "support/run_tool.h"

namespace ordax {
namespace {

// RecordText gives seven decimals for positions, one for speed and the bare phase number.
// PhaseName gives the words, and falls back to the number for a phase it has no name for.
TEST(FeedText, RecordsAsTheTableShowsThem) {
  const FeedRecordText t = RecordText(test::FeedAt(7, 5, 9, -33.86882L, 151.20929L, 57.25L, 2));
  EXPECT_EQ(t.Time, "07:05:09");
  EXPECT_EQ(t.Lat, "-33.8688200");
  EXPECT_EQ(t.Lon, "151.2092900");
  // 57.25 is exact in binary, so it is a true tie, and rounding to the even digit gives 57.2
  // rather than 57.3.
  EXPECT_EQ(t.Speed, "57.2");
  EXPECT_EQ(t.Phase, "2");
  FeedRecord bad;
  bad.TimeOfDay = 2.5;
  EXPECT_EQ(RecordText(bad).Time, "--:--:--");
  // The last second of the day must come back whole, neither cut to 23:59:58 nor rounded up to
  // midnight.
  EXPECT_EQ(RecordText(test::FeedAt(23, 59, 59, 0, 0, 0, 0)).Time, "23:59:59");
  EXPECT_EQ(PhaseName(0), "liaison");
  EXPECT_EQ(PhaseName(1), "SS armed");
  EXPECT_EQ(PhaseName(2), "SS / recce");
  EXPECT_EQ(PhaseName(7), "7");
}

// What no drive gives comes from a damaged block: marked, never printed with
// its thousands of digits.
TEST(FeedText, ValuesNoDriveGivesShowAsCorrupt) {
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  const Extended inf = std::numeric_limits<Extended>::infinity();
  struct Case {
    Extended lat, lon, speed;
    const char *textLat, *textLon, *textSpeed;
  } cases[] = {
      {90, -180, 2000, "90.0000000", "-180.0000000", "2000.0"},
      {1.18e4932L, 1e300L, 2000.1L, "corrupt", "corrupt", "corrupt"},
      {-90.1L, 180.1L, -1, "corrupt", "corrupt", "corrupt"},
      {nan, inf, nan, "corrupt", "corrupt", "corrupt"},
      {35, -inf, 1e4000L, "35.0000000", "corrupt", "corrupt"},
  };
  // The limits themselves still print: 90, -180 and 2000. Just beyond them, at -90.1, 180.1 and
  // 2000.1, a value is marked, as is a negative speed. Each field is judged alone, so the last row
  // keeps its latitude.
  for (const Case& c : cases) {
    const FeedRecord r = test::FeedAt(7, 5, 9, c.lat, c.lon, c.speed, 0);
    const FeedRecordText t = RecordText(r);
    EXPECT_EQ(t.Lat, c.textLat);
    EXPECT_EQ(t.Lon, c.textLon);
    EXPECT_EQ(t.Speed, c.textSpeed);
    // The speed column stands for the whole record here, because each row with a bad value also
    // has a bad speed. A row with a bad position and a good speed would need its own expected
    // flag.
    EXPECT_EQ(HoldsCorruptValue(r), std::string(c.textSpeed) == "corrupt");
  }
}

#ifdef ORDAX_FEEDVIEW_TOOL
TEST(FeedViewDump, PrintsTheHeaderAndTheRecords) {
  const std::string name = test::FeedTestName();
  // The block must stay open while the tool runs, since the tool finds it by name and closing it
  // takes the name away.
  test::CarBlock car(name);
  car.Append(test::FeedAt(9, 30, 3, 35.25L, 139.5L, 50, 0));
  car.Append(test::FeedAt(9, 31, 0, 35.2500001L, 139.5L, 0, 2));
  test::ScratchFolder dir;
  const test::ToolRun run = test::RunTool(ORDAX_FEEDVIEW_TOOL, dir, {"--dump", "--name", name});
  EXPECT_EQ(run.Status, 0) << run.Err;
  // LastHour and LastMinute come from the newest record, 09:31, and WriteIndex is the next free
  // slot, 2 after two records.
  EXPECT_EQ(run.Out, "block " + name +
                         "\n"
                         "LastHour 9\n"
                         "LastMinute 31\n"
                         "WriteIndex 2\n"
                         "Capacity 28800\n"
                         "records 2\n"
                         "slot,time,latitude,longitude,speed,phase\n"
                         "0,09:30:03,35.2500000,139.5000000,50.0,0\n"
                         "1,09:31:00,35.2500001,139.5000000,0.0,2\n");
  EXPECT_EQ(run.Err, "");
}

TEST(FeedViewDump, MarksCorruptValuesAndSaysHowManyRecordsHoldThem) {
  const std::string name = test::FeedTestName();
  test::CarBlock car(name);
  car.Append(test::FeedAt(9, 30, 3, 35.25L, 139.5L, 50, 0));
  car.Append(test::FeedAt(9, 30, 6, 1.18e4932L, 139.5L, 1e300L, 0));
  test::ScratchFolder dir;
  const test::ToolRun run = test::RunTool(ORDAX_FEEDVIEW_TOOL, dir, {"--dump", "--name", name});
  // Corrupt values do not fail the dump: the table is printed, the status stays 0 and the count
  // goes to the error stream.
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("0,09:30:03,35.2500000,139.5000000,50.0,0\n"
                         "1,09:30:06,corrupt,139.5000000,corrupt,0\n"),
            std::string::npos)
      << run.Out;
  // Written out, 1.18e4932 alone would take 4,933 characters.
  EXPECT_LT(run.Out.size(), 400u);
  // Records are counted, not values: the second one holds two bad values and counts once.
  EXPECT_EQ(run.Err, "ordax-feedview: " + name +
                         ": 1 of 2 records hold corrupt values (marked \"corrupt\")\n");
}

TEST(FeedViewDump, NoBlockIsSaidAndEndsWithStatus2) {
  const std::string name = test::FeedTestName();
  test::ScratchFolder dir;
  const test::ToolRun run = test::RunTool(ORDAX_FEEDVIEW_TOOL, dir, {"--dump", "--name", name});
  // Output stays empty, so a script reading it gets no half table, and the reason goes to the
  // error stream.
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "ordax-feedview: " + name + ": no such block (is ordax-car running?)\n");
}
#endif

}  // namespace
}  // namespace ordax
