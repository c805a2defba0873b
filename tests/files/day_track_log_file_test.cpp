/*
 * Saves day tracks and event logs into scratch folders and checks the files by name and by byte. A
 * manual clock fixes the time, and both savers build the file name from it, down to the minute.
 * Reading the bytes at fixed offsets pins the record layout apart from the program's own decoder.
 * The last test runs both savers through one table, since they share the rule for a name that is
 * already taken.
 */
#include <gtest/gtest.h>

#include <functional>

#include "files/day_track_file.h"
#include "files/log_file.h"
#include "support/file_test_support.h"

namespace ordax {
namespace {

// The 42 seconds do not show in the name: 18:05:42 gives 201105141805.
const Timestamp kExit = EncodeDateTime({2011, 5, 14, 18, 5, 42, 0});

TEST(DayTrackFile, WritesTheRecordsUnderTheExitTime) {
  test::ScratchFolder dir;
  ManualClock clock(kExit);
  RallyState s;
  DayTrack track;
  s.FixValid = true;
  s.GpsSats = 9;
  for (int i = 0; i < 3; ++i) {
    // 0.00009 degrees of latitude is about 10 m, which matches one second at 36 km/h. Two such
    // steps give the trip of 0.020 km checked below.
    s.GpsLat = 35.5L + i * 0.00009L;
    s.GpsLon = 136.25L;
    s.GpsAlt = 50 + i;
    s.GpsSpeed = 36;
    s.GpsHeading = 90;
    s.GpsHour = 9;
    s.GpsMin = 0;
    s.GpsSec = static_cast<Word>(i);
    SampleDayTrack(s, track, kExit);
  }
  std::string error;
  ASSERT_TRUE(SaveDayTrack(track, dir.Path(), clock, error)) << error;
  EXPECT_EQ(test::FileNames(dir.Path()), std::set<std::string>{"QZ201105141805.dtb"});
  const std::string bytes = test::ReadBytes(dir / "QZ201105141805.dtb");
  ASSERT_EQ(bytes.size(), 3u * 128);
  // The record's time of day is the GPS time, 09:00:00, while its date is that of the timestamp
  // passed in. The exit time of 18:05 goes into the file name.
  EXPECT_EQ(test::DoubleAt(bytes, 0), EncodeDateTime({2011, 5, 14, 9, 0, 0, 0}));
  EXPECT_EQ(test::DoubleAt(bytes, 256), EncodeDateTime({2011, 5, 14, 9, 0, 2, 0}));
  // Records are 128 bytes, so the third starts at byte 256 and the second number is the offset of
  // the field inside it. Extended values are compared exactly with the buffer, which shows that no
  // precision is lost on the way to disk.
  EXPECT_EQ(test::X87At(bytes, 256 + 16), track.Records[2].ElapsedSeconds);
  EXPECT_NEAR(static_cast<double>(test::X87At(bytes, 256 + 16)), 2.0, 1e-6);
  EXPECT_EQ(test::X87At(bytes, 256 + 32), 35.5L + 2 * 0.00009L);
  EXPECT_EQ(test::X87At(bytes, 256 + 64), 52.0L);
  // The GPS heading of 90 is stored as 270, so this field is not a plain copy of the heading.
  EXPECT_EQ(test::X87At(bytes, 256 + 96), 270.0L);
  EXPECT_EQ(test::X87At(bytes, 256 + 112), track.Records[2].Trip);
  EXPECT_NEAR(static_cast<double>(test::X87At(bytes, 256 + 112)), 0.020, 0.0002);
  EXPECT_EQ(test::Int32At(bytes, 256 + 124), 9);
}

TEST(DayTrackFile, FullDayIsWrittenWholeAndAnEmptyOneNotAtAll) {
  test::ScratchFolder dir;
  ManualClock clock(kExit);
  DayTrack track;
  std::string error;
  // An empty track counts as success and leaves no file behind.
  ASSERT_TRUE(SaveDayTrack(track, dir.Path(), clock, error));
  EXPECT_TRUE(test::FileNames(dir.Path()).empty());

  // The count is set by hand to avoid 86,400 samples. The 77 in the last record shows that the
  // file reaches its end: Sats is the last four bytes of a record.
  track.DayTrackCount = DayTrack::kSize;
  track.Records[DayTrack::kSize - 1].Sats = 77;
  ASSERT_TRUE(SaveDayTrack(track, dir.Path(), clock, error));
  const std::string bytes = test::ReadBytes(dir / "QZ201105141805.dtb");
  ASSERT_EQ(bytes.size(), 86400u * 128);
  EXPECT_EQ(test::Int32At(bytes, bytes.size() - 4), 77);

  EXPECT_FALSE(SaveDayTrack(track, dir / "gone/", clock, error));
  EXPECT_NE(error.find("QZ201105141805.dtb: No such file or directory"), std::string::npos);
}

TEST(LogFile, WritesEveryLineInCp932AndNothingForAnEmptyLog) {
  test::ScratchFolder dir;
  ManualClock clock(EncodeDateTime({2011, 5, 14, 17, 30, 5, 0}));
  EventLog log("https://m.example");
  std::string error;
  ASSERT_TRUE(SaveLogFile(log, dir.Path(), clock, error));
  EXPECT_TRUE(test::FileNames(dir.Path()).empty());

  log.LogEvent("<<MARK>>", "落石", "", "MARK", 35.5L, 136.25L);
  ASSERT_TRUE(SaveLogFile(log, dir.Path(), clock, error)) << error;
  // The two characters take two bytes each in CP932, lines end in CR LF, and the empty third
  // argument leaves no blank line.
  EXPECT_EQ(test::ReadBytes(dir / "log201105141730.txt"),
            "<<MARK>>\r\n\x97\x8E\x90\xCE\r\n"
            "https://m.example/maps?q=35.5000000,136.2500000+(MARK)&hl=ja\r\n");
  EXPECT_EQ(log.Size(), 3u);  // the log is kept
}

// Another run that ended in the same minute, or the restored copy of one that
// died, keeps its file: the exit takes the next free minute. Writing the same
// bytes again is no second file.
TEST(TimeNamedFiles, AnotherFileOfTheMinuteIsKeptAndTheExitTakesTheNextFreeMinute) {
  struct Saver {
    const char* first;
    const char* second;
    const char* third;
    std::function<bool(const std::string&, Clock&, std::string&)> save;
  };
  DayTrack track;
  track.DayTrackCount = 2;
  // A value other than zero gives the track some content of its own to compare.
  track.Records[1].Sats = 7;
  EventLog log("https://m.example");
  log.LogEvent("<<TC>>", "10:23 + 01:05 = 11:28", "", "", 0, 0);
  const Saver savers[] = {
      {"QZ201105141805.dtb", "QZ201105141806.dtb", "QZ201105141807.dtb",
       [&](const std::string& dir, Clock& clock, std::string& error) {
         return SaveDayTrack(track, dir, clock, error);
       }},
      {"log201105141805.txt", "log201105141806.txt", "log201105141807.txt",
       [&](const std::string& dir, Clock& clock, std::string& error) {
         return SaveLogFile(log, dir, clock, error);
       }},
  };
  for (const Saver& s : savers) {
    SCOPED_TRACE(s.first);
    test::ScratchFolder dir;
    ManualClock clock(kExit);
    // With 18:05 and 18:06 taken by other contents, the save has to move on to 18:07.
    test::WriteBytes(dir / s.first, "the day before");
    test::WriteBytes(dir / s.second, "the run before");
    std::string error;
    ASSERT_TRUE(s.save(dir.Path(), clock, error)) << error;
    EXPECT_EQ(test::ReadBytes(dir / s.first), "the day before");
    EXPECT_EQ(test::ReadBytes(dir / s.second), "the run before");
    const std::string written = test::ReadBytes(dir / s.third);
    EXPECT_FALSE(written.empty());
    // The clock has not moved, so the search passes the same two files again, finds its own bytes
    // under 18:07 and stops there instead of adding 18:08.
    ASSERT_TRUE(s.save(dir.Path(), clock, error)) << error;
    EXPECT_EQ(test::FileNames(dir.Path()), (std::set<std::string>{s.first, s.second, s.third}));
    EXPECT_EQ(test::ReadBytes(dir / s.third), written);
  }
}

}  // namespace
}  // namespace ordax
