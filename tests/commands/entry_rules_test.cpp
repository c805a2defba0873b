/*
 * Checks how typed entries turn into numbers and back, and how the due time and target average
 * follow from them. The text functions are tried with plain values, while the rules that write
 * state work through a FixGuard on a fresh RallyState and are judged by the fields they leave. The
 * readers report no error: text that is no number gives zero here, and the state rules then
 * calculate with whatever the fields hold.
 */
#include "commands/entry_rules.h"

#include <gtest/gtest.h>

namespace ordax {
namespace {

// The minute is padded to two digits and the hour is not, so hour 0 still shows as one digit: 0 h
// 1 min gives "001".
TEST(EntryRules, HourMinuteShowsTheHourWithoutLeadingZero) {
  EXPECT_EQ(HourMinuteEntryText(9, 5), "905");
  EXPECT_EQ(HourMinuteEntryText(10, 5), "1005");
  EXPECT_EQ(HourMinuteEntryText(0, 1), "001");
  EXPECT_EQ(HourMinuteEntryText(0, 0), "000");
}

// The text is read as one whole number and split by 100: 1005 gives hour 10 and minute 5. For -905
// the quotient is -9 and the remainder -5, so the seconds are -9 x 3600 - 5 x 60 = -32700.
TEST(EntryRules, HourMinuteReadsUncheckedByTruncatingDivision) {
  struct Case {
    const char* text;
    Integer hour, minute;
    Extended seconds;
  } const cases[] = {
      {"1005", 10, 5, 36300},
      {"905", 9, 5, 32700},
      {"1075", 10, 75, 40500},  // no range check: minute 75
      {"2330", 23, 30, 84600},
      {"7", 0, 7, 420},
      {" 1234 ", 12, 34, 45240},
      {"-905", -9, -5, -32700},  // toward zero, both parts negative
      {"", 0, 0, 0},
      {"10.05", 0, 0, 0},  // not a whole number
      {"abc", 0, 0, 0},
      {"99999999999", 0, 0, 0},  // beyond the Integer range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const HourMinuteEntry e = ReadHourMinute(c.text);
    EXPECT_EQ(e.Hour, c.hour);
    EXPECT_EQ(e.Minute, c.minute);
    EXPECT_EQ(e.Seconds, c.seconds);
  }
}

// The count is split by 60 with truncation, so 65 is 1 h 5 min, and -30 stays 0 h with minute -30
// instead of borrowing an hour.
TEST(EntryRules, MinutesShowAsTheWholeCountAndReadOnlyWholeNumbers) {
  EXPECT_EQ(MinutesText(0, 0), "0");
  EXPECT_EQ(MinutesText(1, 5), "65");
  EXPECT_EQ(MinutesText(2, 0), "120");
  struct Case {
    const char* text;
    Integer hours, minutes;
    Extended seconds;
  } const cases[] = {
      {"65", 1, 5, 3900}, {"45", 0, 45, 2700},    {"120", 2, 0, 7200},
      {"60.5", 0, 0, 0},  // a fraction is no whole number: the target time is 0
      {"", 0, 0, 0},      {"-30", 0, -30, -1800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const MinutesEntry e = ReadMinutes(c.text);
    EXPECT_EQ(e.Hours, c.hours);
    EXPECT_EQ(e.Minutes, c.minutes);
    EXPECT_EQ(e.Seconds, c.seconds);
  }
}

TEST(EntryRules, DistanceHasTwoDecimalsAndReadsZeroWhenNoNumber) {
  EXPECT_EQ(DistanceText(0), "0.00");
  EXPECT_EQ(DistanceText(12.345L), "12.35");
  EXPECT_EQ(ReadDistance("30"), 30);
  EXPECT_EQ(ReadDistance("3.25"), 3.25L);
  EXPECT_EQ(ReadDistance("3,25"), 0);
  EXPECT_EQ(ReadDistance(""), 0);
}

// The two due-time rules differ only where the sum reaches exactly a day.
TEST(EntryRules, DueTimeAtMidnightDependsOnWhoSetsIt) {
  // A sum above a day loses 86400 under both rules: 84600 + 3600 = 88200 becomes 1800. At exactly
  // 86400 SetDueTime keeps 24:00 and SetDueTimeAtTc gives 0:00.
  struct Case {
    Extended start, target;
    Extended edit, tc;  // SetDueTime, SetDueTimeAtTc
    Integer editHour, tcHour, minute;
  } const cases[] = {
      {84600, 1800, 86400, 0, 24, 0, 0},    // 23:30 + 30 min
      {84600, 3600, 1800, 1800, 0, 0, 30},  // 23:30 + 60 min: 00:30 either way
      {84600, 2700, 900, 900, 0, 0, 15},    // 23:30 + 45 min
      {36300, 2700, 39000, 39000, 10, 10, 50},
      {36000, 0, 36000, 36000, 10, 10, 0},  // no target: due at the start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "+" << c.target);
    RallyState s;
    const FixGuard g(s);
    s.TcStartTime = c.start;
    s.TcTime = c.target;
    SetDueTime(g);
    EXPECT_EQ(s.TcDueTime, c.edit);
    EXPECT_EQ(s.TcDueHour, c.editHour);
    EXPECT_EQ(s.TcDueMin, c.minute);
    SetDueTimeAtTc(g);
    EXPECT_EQ(s.TcDueTime, c.tc);
    EXPECT_EQ(s.TcDueHour, c.tcHour);
    EXPECT_EQ(s.TcDueMin, c.minute);
  }
}

// The sum 37380 + 3900 = 41280 seconds is 11:28.
TEST(EntryRules, TcDueTimeAlsoSplitsTheTargetTime) {
  RallyState s;
  const FixGuard g(s);
  s.TcStartTime = 37380;  // 10:23
  s.TcTime = 3900;        // 65 min
  SetDueTimeAtTc(g);
  EXPECT_EQ(s.TcTimeHour, 1);
  EXPECT_EQ(s.TcTimeMin, 5);
  EXPECT_EQ(s.TcDueHour, 11);
  EXPECT_EQ(s.TcDueMin, 28);
}

// The average is distance over time in hours: 52 x 3600 / 3900 = 48. With a target time of 0 there
// is nothing to divide by, so the earlier value stays.
TEST(EntryRules, TargetAverageOnlyWithATargetTime) {
  RallyState s;
  const FixGuard g(s);
  s.TcTrgAve = 33.3L;
  s.TcDist = 52;
  s.TcTime = 0;
  SetTargetAverage(g);
  EXPECT_EQ(s.TcTrgAve, 33.3L);  // kept
  s.TcTime = 3900;
  SetTargetAverage(g);
  EXPECT_EQ(s.TcTrgAve, 48);
  s.TcTime = -600;  // a negative target is no target either
  SetTargetAverage(g);
  EXPECT_EQ(s.TcTrgAve, 48);
}

}  // namespace
}  // namespace ordax
