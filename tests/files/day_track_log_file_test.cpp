#include <gtest/gtest.h>

#include "files/day_track_file.h"
#include "files/log_file.h"
#include "support/file_test_support.h"

namespace ordax {
namespace {

const Timestamp kExit = EncodeDateTime({2011, 5, 14, 18, 5, 42, 0});

TEST(DayTrackFile, WritesTheRecordsUnderTheExitTime) {
  test::TempFolder dir;
  ManualClock clock(kExit);
  RallyState s;
  DayTrack track;
  s.FixValid = true;
  s.GpsSats = 9;
  for (int i = 0; i < 3; ++i) {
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
  EXPECT_EQ(test::DoubleAt(bytes, 0), EncodeDateTime({2011, 5, 14, 9, 0, 0, 0}));
  EXPECT_EQ(test::DoubleAt(bytes, 256), EncodeDateTime({2011, 5, 14, 9, 0, 2, 0}));
  EXPECT_EQ(test::X87At(bytes, 256 + 16), track.Records[2].ElapsedSeconds);
  EXPECT_NEAR(static_cast<double>(test::X87At(bytes, 256 + 16)), 2.0, 1e-6);
  EXPECT_EQ(test::X87At(bytes, 256 + 32), 35.5L + 2 * 0.00009L);
  EXPECT_EQ(test::X87At(bytes, 256 + 64), 52.0L);
  EXPECT_EQ(test::X87At(bytes, 256 + 96), 270.0L);
  EXPECT_EQ(test::X87At(bytes, 256 + 112), track.Records[2].Trip);
  EXPECT_NEAR(static_cast<double>(test::X87At(bytes, 256 + 112)), 0.020, 0.0002);
  EXPECT_EQ(test::Int32At(bytes, 256 + 124), 9);
}

TEST(DayTrackFile, FullDayIsWrittenWholeAndAnEmptyOneNotAtAll) {
  test::TempFolder dir;
  ManualClock clock(kExit);
  DayTrack track;
  std::string error;
  ASSERT_TRUE(SaveDayTrack(track, dir.Path(), clock, error));
  EXPECT_TRUE(test::FileNames(dir.Path()).empty());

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
  test::TempFolder dir;
  ManualClock clock(EncodeDateTime({2011, 5, 14, 17, 30, 5, 0}));
  EventLog log("https://m.example");
  std::string error;
  ASSERT_TRUE(SaveLogFile(log, dir.Path(), clock, error));
  EXPECT_TRUE(test::FileNames(dir.Path()).empty());

  log.LogEvent("<<MARK>>", "落石", "", "MARK", 35.5L, 136.25L);
  ASSERT_TRUE(SaveLogFile(log, dir.Path(), clock, error)) << error;
  EXPECT_EQ(test::ReadBytes(dir / "log201105141730.txt"),
            "<<MARK>>\r\n\x97\x8E\x90\xCE\r\n"
            "https://m.example/maps?q=35.5000000,136.2500000+(MARK)&hl=ja\r\n");
  EXPECT_EQ(log.Size(), 3u);  // the log is kept
}

}  // namespace
}  // namespace ordax
