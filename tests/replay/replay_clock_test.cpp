/*
 * Checks the steps that put NMEA lines on the replay's time line. IsClockLine picks the lines that
 * carry a time, LocalMillisOfLine reads it as local milliseconds of the day, DayTimeline adds
 * whole days across midnights, and TimelineTimestamp joins the result to a date. The first test
 * holds the reading against a real SentenceProcessor, the others against fixed values.
 */
#include "replay/replay_clock.h"

#include <gtest/gtest.h>

#include "engine/sentence_processor.h"
#include "replay/nmea_input.h"
#include "replay_test_util.h"
#include "support/nmea_captures.h"

namespace ordax {
namespace {

// The replay clock must read each line's time exactly as the sentence processor
// converts it, or presses land on the wrong side of a fix.
TEST(LocalMillisOfLine, AgreesWithTheSentenceProcessorOnCapturesAndGarbage) {
  ORDAX_SKIP_WITHOUT_NMEA_CAPTURES();
  // Odd times, padded with empty fields so that the loop below does not skip them for having too
  // few.
  std::vector<std::string> lines = {
      "$GPRMC,123519.2,A,,,,,,,,,,A",
      "$GPRMC,123519.20,A,,,,,,,,,,A",
      "$GPRMC,123519,A,,,,,,,,,,A",
      "$GPRMC,123519.2x5,A,,,,,,,,,,A",
      "$GPRMC,-123456.5,A,,,,,,,,,,A",
      "$GPRMC,1e4000,A,,,,,,,,,,A",
      "$GPRMC,005999.999,A,,,,,,,,,,A",
      "$GPRMC,995959.000,A,,,,,,,,,,A",
      "$GPRMC,,V,,,,,,,,,,N",
      "$GPRMC,000000.0001,A,,,,,,,,,,A",
      "$GPRMC,99999999999999999999,A,,,,,,,,,,A",
  };
  for (const char* name :
       {"gpsd_nmea-fuzzy-cases", "gpsbabel_nmea", "gpsd_haicom-305N", "tizen_replay_2009",
        "genivi_munich", "gpsd_gp-320fw-coldboot", "genivi_geko_regensburg"}) {
    std::vector<std::string> file;
    std::string error;
    ASSERT_TRUE(ReadRawLines(std::string(ORDAX_NMEA_DIR) + "/" + name + ".nmea", file, error))
        << error;
    for (std::string& l : file) {
      if (l.rfind("$GPRMC", 0) == 0) lines.push_back(std::move(l));
    }
  }
  // Guards against captures that load but hold hardly any RMC lines, which would let the
  // comparison pass on little.
  ASSERT_GT(lines.size(), 3000u);
  // Minutes to take from UTC to get local time: -540 is UTC+9, and -345 (UTC+5:45) shifts the
  // minutes too.
  for (Integer bias : {-540, 0, 60, -345}) {
    RallyState s;
    s.TimeZoneBias = bias;
    ManualClock clock(45000);
    NullRecorder rec;
    SentenceProcessor p(s, clock, rec, "https://maps.example");
    // A line the processor ignores would leave the previous line's time in s, so it must be
    // skipped before the comparison.
    for (const std::string& line : lines) {
      // Ignored by the processor.
      if (FieldSplit(line).Count() < 12 || !IsClockLine(line)) continue;
      p.ProcessSentence(line);
      const int64_t expected = static_cast<int64_t>(s.GpsHour) * 3600000 + s.GpsMin * 60000 +
                               static_cast<int64_t>(s.GpsSec) * 1000 +
                               static_cast<int64_t>(s.GpsSecFrac * 1000 + 0.5L);
      ASSERT_EQ(LocalMillisOfLine(line, bias), expected) << line << " bias " << bias;
    }
  }
}

TEST(IsClockLine, OnlyRmcAndGgaOfAGnssTalkerThatTheProcessorReads) {
  EXPECT_TRUE(IsClockLine("$GPRMC,1"));
  EXPECT_TRUE(IsClockLine("$GPGGA"));
  EXPECT_TRUE(IsClockLine("$GNRMC,1"));
  EXPECT_TRUE(IsClockLine("$BDGGA,1"));
  EXPECT_FALSE(IsClockLine("$IIRMC,1"));
  EXPECT_FALSE(IsClockLine("$GPGSV,1"));
  EXPECT_FALSE(IsClockLine("$GPRM"));
  // The XOR of the characters between "$" and "*" is 4B; lower case hex and trailing blanks are
  // accepted.
  EXPECT_TRUE(IsClockLine("$GPGGA,1*4b"));
  EXPECT_TRUE(IsClockLine("$GPGGA,1*4b \t"));
  EXPECT_FALSE(IsClockLine("$GPGGA,1*4C"));
  // Two NUL bytes leave the XOR at 4B, yet the line must be refused. The length 13 keeps the
  // string from ending at the first NUL.
  EXPECT_FALSE(IsClockLine(std::string("$GPGGA,\0\0001*4b", 13)));
}

TEST(DayTimeline, MovesOnADayOnlyWhenTheTimeStepsBackMoreThanTwelveHours) {
  const int64_t h = 3600000;
  struct Case {
    int64_t msOfDay;
    int64_t placed;
  } steps[] = {
      {23 * h, 23 * h},              // first: day 0
      {23 * h + 500, 23 * h + 500},  // forward
      {22 * h, 22 * h},              // back 1 h: same day
      {h / 2, kMsPerDay + h / 2},    // back 21.5 h: next day
      {20 * h, kMsPerDay + 20 * h},  // forward 19.5 h: same day
      {8 * h, kMsPerDay + 8 * h},    // back exactly 12 h: same day
      {8 * h - 1 - 12 * h + kMsPerDay, kMsPerDay + 20 * h - 1},
      {8 * h - 2, 2 * kMsPerDay + 8 * h - 2},  // back 12 h + 1 ms: next day
  };
  // One timeline takes all the steps in order, as each is judged against the one before. The
  // seventh, 20 h - 1 ms, only sets up the eighth: 8 h - 2 ms lies 12 h + 1 ms behind it.
  DayTimeline t;
  for (const Case& c : steps) EXPECT_EQ(t.Place(c.msOfDay), c.placed) << c.msOfDay;
}

TEST(TimelineTimestamp, EncodesLikeThePcClock) {
  const Timestamp date = EncodeDate(2024, 5, 18);
  // 34200123 ms is 9 h 30 min and 123 ms; the next check runs one second past a full day, so the
  // date moves to the 19th.
  EXPECT_EQ(TimelineTimestamp(date, 34200123), EncodeDateTime({2024, 5, 18, 9, 30, 0, 123}));
  EXPECT_EQ(TimelineTimestamp(date, kMsPerDay + 1000), EncodeDateTime({2024, 5, 19, 0, 0, 1, 0}));
  EXPECT_EQ(ClockTextMs(34200123), "09:30:00.123");
  EXPECT_EQ(ClockTextMs(0), "00:00:00.000");
}

}  // namespace
}  // namespace ordax
