/*
 * Checks how ReadNmeaLocalTime turns a UTC time field and a bias in minutes into a local time of
 * day, first against a table of known answers, then by comparing its two ways of reading on many
 * generated fields. Local time is UTC minus the bias, wrapped within the day.
 */
#include "engine/nmea_time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace ordax {
namespace {

TEST(NmeaTime, LocalTimeOfDayWithMillisecondsCutToThree) {
  // With bias -540, 23:59:59 becomes 32:59:59 and wraps to 8:59:59; with bias 60, hour 0 becomes
  // -1 and wraps to 23. A second of 60 is kept, not carried into the minute.
  const struct {
    const char* field;
    Integer bias;
    Word hour, min, sec;
    int millis;
  } cases[] = {
      {"123456", 0, 12, 34, 56, 0},
      {"235959.999", -540, 8, 59, 59, 999},
      {"000000.2", 60, 23, 0, 0, 200},
      {"112225.8446", 0, 11, 22, 25, 844},
      {"112260.5", 0, 11, 22, 60, 500},
      {" 112225.84", 0, 11, 22, 25, 840},
      {"", 0, 0, 0, 0, 0},
      {"12:34:56", 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const NmeaLocalTime t = ReadNmeaLocalTime(c.field, c.bias);
    EXPECT_EQ(t.Hour, c.hour) << c.field;
    EXPECT_EQ(t.Min, c.min) << c.field;
    EXPECT_EQ(t.Sec, c.sec) << c.field;
    EXPECT_EQ(t.Millis, c.millis) << c.field;
  }
}

TEST(NmeaTime, ReceiverFormsReadAsTheGeneralNumberReadingDoes) {
  // "hhmmss[.sss]" takes a short way; a leading blank sends the same field
  // through the general number reading, which must agree, garbage digits too.
  for (int hh = 0; hh < 100; hh += 3) {
    for (int mm = 0; mm < 100; mm += 7) {
      for (int ss = 0; ss < 100; ++ss) {
        for (const char* frac : {"", ".", ".8", ".84", ".844", ".999"}) {
          char field[32];
          std::snprintf(field, sizeof field, "%02d%02d%02d%s", hh, mm, ss, frac);
          const NmeaLocalTime fast = ReadNmeaLocalTime(field, -540);
          const NmeaLocalTime general = ReadNmeaLocalTime(std::string(" ") + field, -540);
          // ASSERT stops at the first mismatch; the loops compare 34 * 15 * 100 * 6 = 306,000
          // fields.
          ASSERT_EQ(fast.Hour, general.Hour) << field;
          ASSERT_EQ(fast.Min, general.Min) << field;
          ASSERT_EQ(fast.Sec, general.Sec) << field;
          ASSERT_EQ(fast.Millis, general.Millis) << field;
        }
      }
    }
  }
}

}  // namespace
}  // namespace ordax
