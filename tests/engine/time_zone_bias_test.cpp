/*
 * Tests the offset from UTC, held as a bias in minutes that is subtracted from UTC to give local
 * time, so UTC+2 is -120. The first tests call the parsing and printing functions directly with
 * tables of text. The ZoneTest cases then feed RMC sentences to one engine beside a manual PC
 * clock, and check when the bias in the shared state changes. Along with it must move the stage,
 * time control and regularity times that still wait for the clock. Each fix is judged against the
 * moments before it, so the order of the calls within a test matters.
 */
#include "engine/time_zone_bias.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/requests.h"
#include "engine_fixture.h"
#include "support/extended_near.h"

namespace ordax {
namespace {

using testing::Checksummed;
using testing::KmToLatDeg;
using testing::NmeaCoord;

TEST(UtcOffset, ReadsOnlySignTwoDigitsColonTwoDigitsUpToFourteenHours) {
  struct Case {
    // A std::string, not a char pointer, because one case holds a zero byte inside its six
    // characters. That literal is split in two, since "\00" would be read as a single escape.
    std::string text;
    // The sign is the reverse of the text's: "+05:45" gives -(5 * 60 + 45) = -345. A refused text
    // gives nullopt, which stays distinct from the valid 0 of "+00:00".
    std::optional<Integer> bias;
  };
  const std::vector<Case> cases = {
      {"+02:00", -120},
      {"-03:30", 210},
      {"+05:45", -345},
      {"+14:00", -840},
      {"-14:00", 840},
      {"+00:00", 0},
      {"-00:00", 0},
      {"", std::nullopt},
      {"02:00", std::nullopt},
      {"+2:00", std::nullopt},
      {"+02:0", std::nullopt},
      {"+0200", std::nullopt},
      {"+02:60", std::nullopt},
      {"+14:01", std::nullopt},
      {"-15:00", std::nullopt},
      {"+99:99", std::nullopt},
      {" +02:00", std::nullopt},
      {"+02:00 ", std::nullopt},
      {"+02:00\n", std::nullopt},
      {"+0a:00", std::nullopt},
      {"+02-00", std::nullopt},
      {"++2:00", std::nullopt},
      {std::string("+02:\0"
                   "0",
                   6),
       std::nullopt},
      {"+02:00:00", std::nullopt},
      {std::string(100000, '+'), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseUtcOffset(c.text), c.bias) << c.text;
}

// Minutes are left out when zero, and "UTC" is dropped when the text would grow too long:
// "UTC+5:45" is exactly eight characters, but "UTC+12:45" would be nine, so -765 reads "+12:45".
TEST(UtcOffset, TextFitsEightCharacters) {
  struct Case {
    Integer bias;
    const char* text;
  };
  const Case cases[] = {{-540, "UTC+9"},   {0, "UTC+0"},       {-120, "UTC+2"},
                        {210, "UTC-3:30"}, {-345, "UTC+5:45"}, {720, "UTC-12"},
                        {-840, "UTC+14"},  {-765, "+12:45"},   {-630, "+10:30"}};
  for (const Case& c : cases) EXPECT_EQ(UtcOffsetText(c.bias), c.text) << c.bias;
  // Covers each quarter hour between the two limits the parser accepts, 14 hours either way.
  for (Integer bias = -840; bias <= 840; bias += 15) {
    EXPECT_LE(UtcOffsetText(bias).size(), 8u) << bias;
  }
}

TEST(UtcOffset, SettingUnsetOrEmptyIsNoneAndAWrongOneSaysSo) {
  std::string problem;
  EXPECT_EQ(UtcOffsetSetting(nullptr, problem), std::nullopt);
  EXPECT_EQ(UtcOffsetSetting("", problem), std::nullopt);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(UtcOffsetSetting("+01:00", problem), -60);
  EXPECT_EQ(problem, "");
  // The wrong setting comes last because all calls share one problem string, and the checks before
  // it need that string still empty. The message must name the setting, so that the user can find
  // it.
  EXPECT_EQ(UtcOffsetSetting("Europe/Berlin", problem), std::nullopt);
  EXPECT_NE(problem.find("ORDAX_UTC_OFFSET"), std::string::npos);
}

// A fraction of up to three digits is accepted but dropped, not rounded: 080059.999 is still
// second 59. Second 60 passes and rolls over, so 235960 on 311224 is midnight of 2025-01-01, while
// 61 is refused. Days are checked against the month and leap year: 290224 is a date, 290223 is
// not.
TEST(RmcUtc, OnlyARealTimeAndDateMakeAMoment) {
  // 2024-07-10 08:00:00 UTC.
  constexpr std::int64_t kJuly10 = 1720598400;
  struct Case {
    const char* time;
    const char* date;
    std::optional<std::int64_t> utc;
  };
  const std::vector<Case> cases = {
      {"080000", "100724", kJuly10},
      {"080000.000", "100724", kJuly10},
      {"080000.", "100724", kJuly10},
      {"080059.999", "100724", kJuly10 + 59},
      {"235960", "311224", 1735689600},  // a leap second is the next minute
      {"000000", "290224", 1709164800},
      {"000000", "010100", 946684800},
      {"000000", "290223", std::nullopt},
      {"000000", "300424", 1714435200},
      {"000000", "310424", std::nullopt},
      {"000000", "001224", std::nullopt},
      {"000000", "011324", std::nullopt},
      {"000000", "010024", std::nullopt},
      {"240000", "100724", std::nullopt},
      {"086000", "100724", std::nullopt},
      {"080061", "100724", std::nullopt},
      {"08000", "100724", std::nullopt},
      {"080000.0000", "100724", std::nullopt},
      {"080000,000", "100724", std::nullopt},
      {"0800a0", "100724", std::nullopt},
      {"-80000", "100724", std::nullopt},
      {"080000.-1", "100724", std::nullopt},
      {"080000", "", std::nullopt},
      {"", "100724", std::nullopt},
      {"080000", "10072", std::nullopt},
      {"080000", "1007245", std::nullopt},
      {"080000", "1007.4", std::nullopt},
      {"080000", " 100724", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RmcUtcSeconds(c.time, c.date), c.utc) << c.time << " " << c.date;
}

// Central European time: summer time (UTC+2) until 01:00 UTC on 2024-10-27,
// winter time (UTC+1) from then until 01:00 UTC on 2025-03-30.
constexpr std::int64_t kDay = 86400;
const std::int64_t kAutumnUtc = DaysFromCivil(2024, 10, 27) * kDay + 3600;
const std::int64_t kSpringUtc = DaysFromCivil(2025, 3, 30) * kDay + 3600;
// Returns the bias in force at a UTC second. The start of winter time is inclusive, so a fix at
// exactly kAutumnUtc already reads 02:00:00. Every moment outside the one winter counts as summer,
// including dates years earlier.
int CentralEurope(std::int64_t utc) {
  return utc >= kAutumnUtc && utc < kSpringUtc ? -60 : -120;
}
// The same moments as the fixes give them.
const double kAutumn = static_cast<double>(kAutumnUtc);
const double kSpring = static_cast<double>(kSpringUtc);
constexpr double kDays = 86400;

// One engine on a PC whose clock keeps central European time, fed one fix a
// second going north at 36 km/h.
class ZoneTest : public ::testing::Test {
 protected:
  ZoneTest()
      : log("https://maps.example"),
        recording(log, marks, path, day),
        engine(state, clock, recording, "https://maps.example") {
    // The zone and the state agree at the start: both say summer time, as the tests begin just
    // before the autumn change. A test of the spring change has to put the state's bias at -60
    // first.
    clock.SetZone(CentralEurope);
    state.TimeZoneBias = -120;
    state.GpsConnected = true;
  }

  // The PC clock at a UTC moment, as the zone shows it.
  static Timestamp PcAt(double utc) {
    // Subtracting a negative bias adds the offset. The hour before the autumn change and the hour
    // after it give the same readings: kAutumn - 3600 and kAutumn both show 02:00, so a PC time
    // alone does not tell which is meant.
    const double local = utc - CentralEurope(static_cast<std::int64_t>(utc)) * 60;
    // 25569 is the day number on which UTC second 0 falls in a Timestamp; the fraction is the time
    // of day.
    return 25569 + local / kDay;
  }
  static std::string RmcAt(double utc, long double lat, const char* status = "A") {
    const std::int64_t whole = static_cast<std::int64_t>(utc);
    // Adding 0.5 rounds to the nearest millisecond. A moment 0.2 s before a full second may come
    // out of the subtraction slightly under 0.8, and plain truncation would then send 799 instead
    // of 800.
    const int ms = static_cast<int>((utc - static_cast<double>(whole)) * 1000 + 0.5);
    int y = 0, mo = 0, d = 0;
    CivilFromDays(whole / kDay, y, mo, d);
    const std::int64_t tod = whole % kDay;
    return Checksummed(Format("GPRMC,%.2d%.2d%.2d.%.3d,%s,%s,N,%s,E,19.44,0.0,%.2d%.2d%.2d,,,A",
                              tod / 3600, tod / 60 % 60, tod % 60, ms, status, NmeaCoord(lat, 2),
                              NmeaCoord(13.4L, 3), d, mo, y % 100));
  }
  // A fix at `utc` with the PC clock at the same moment.
  void FixAt(double utc, const char* status = "A") {
    // The clock is set first so that the engine sees PC time and fix time agree while it handles
    // the sentence. The position moves 10 m per call however far apart the times are, so a jump in
    // date is no jump in place.
    clock.Set(PcAt(utc));
    engine.ProcessSentence(RmcAt(utc, lat, status));
    lat += KmToLatDeg(0.01L);
  }
  // Fixes every second from `from` up to and including `to`.
  void Drive(double from, double to) {
    // The bounds are sums of whole or half seconds, which a double holds exactly at this size, so
    // the steps gather no error and the last fix is not lost.
    for (double t = from; t <= to; t += 1) FixAt(t);
  }
  std::string Clock() const {
    return Format("%.2d:%.2d:%.2d", state.GpsHour, state.GpsMin, state.GpsSec);
  }

  // Members are built in the order declared here, whatever the initializer list says. The
  // recording takes the log, marks, path and day, and the engine takes the state, clock and
  // recording, so those must come first.
  RallyState state;
  EventLog log;
  MarkRing marks;
  PathBuffers path;
  DayTrack day;
  Recording recording;
  ManualClock clock;
  SentenceProcessor engine;
  long double lat = 52.5L;
};

TEST_F(ZoneTest, TheClockTakesTheNewOffsetAtTheFixThatCrossesTheChange) {
  FixAt(kAutumn - 2.2);
  FixAt(kAutumn - 0.2);
  EXPECT_EQ(Clock(), "02:59:59");
  EXPECT_EQ(state.TimeZoneBias, -120);
  FixAt(kAutumn);
  EXPECT_EQ(Clock(), "02:00:00");
  EXPECT_EQ(state.TimeZoneBias, -60);
  FixAt(kAutumn + 1);
  EXPECT_EQ(Clock(), "02:00:01");

  // And forward again in spring.
  state.TimeZoneBias = -60;
  // This fix is 154 days after the last one, with the bias already at its winter value. The change
  // is crossed by the one-second step that follows.
  FixAt(kSpring - 1);
  EXPECT_EQ(Clock(), "01:59:59");
  FixAt(kSpring);
  EXPECT_EQ(Clock(), "03:00:00");
  EXPECT_EQ(state.TimeZoneBias, -120);
}

TEST_F(ZoneTest, AStageDrivenAcrossTheChangeKeepsItsTime) {
  // Started at 02:55 summer time (00:55 UTC), finished at 01:03:30.5 UTC.
  state.SsPhase = 2;
  state.SsStartHour = 2;
  state.SsStartMin = 55;
  state.SsStartTime = 2 * 3600 + 55 * 60;
  state.FiaRules = true;
  state.TcStartHour = 2;
  state.TcStartMin = 55;
  state.TcStartTime = state.SsStartTime;
  state.TcTime = 3600;
  state.TcDueTime = 3 * 3600 + 55 * 60;
  state.TcDueHour = 3;
  state.TcDueMin = 55;
  // Runs from the start of the stage, 300 s before the change, to 210 s after it, so the waiting
  // times are moved by an ordinary fix on the way.
  Drive(kAutumn - 300, kAutumn + 210);
  EXPECT_EQ(state.SsStartHour, 1);
  EXPECT_EQ(state.SsStartMin, 55);
  EXPECT_EXT_NEAR(state.SsStartTime, 1 * 3600 + 55 * 60, 0);
  EXPECT_EQ(state.TcStartHour, 1);
  EXPECT_EXT_NEAR(state.TcDueTime, 2 * 3600 + 55 * 60, 0);
  EXPECT_EQ(state.TcDueHour, 2);
  EXPECT_EQ(state.TcDueMin, 55);
  // The finish falls between two fixes. On the new clock it is 02:03:30.5, or 7410.5 s, and the
  // moved start is 6900 s, which leaves 510.5 s. With the start still at 02:55 the difference
  // would be negative.
  RequestSsFinish(FixGuard(state), PcAt(kAutumn + 210.5));
  FixAt(kAutumn + 211);
  EXPECT_EQ(state.SsPhase, 0);
  EXPECT_EXT_NEAR(state.SsTime, 8 * 60 + 30.5, 1e-9L);
  EXPECT_EXT_NEAR(state.SsFinTime, 2 * 3600 + 3 * 60 + 30.5, 1e-9L);
}

TEST_F(ZoneTest, WhatWaitsForTheClockMovesAndWhatIsClearedOrNoTimeStays) {
  struct Case {
    const char* what;
    Integer phase;
    bool fia;
    Integer ssHour, ssMin;  // typed SS start
    Integer wantSsHour, wantSsMin;
    // Whether the time control times move: in the cases below they do in phase 0 or under FIA
    // rules, and stay in phases 1 and 2 without them.
    bool tcMoves;
  };
  const std::vector<Case> cases = {
      {"liaison: only the TC", 0, false, 3, 10, 3, 10, true},
      {"jrc, armed: the start moves, the cleared TC waits", 1, false, 3, 10, 2, 10, false},
      {"FIA, armed: both move", 1, true, 3, 10, 2, 10, true},
      {"an entry that is no time of day", 1, true, 10, 75, 10, 75, true},
      {"a start at 00:30 goes back across midnight", 2, false, 0, 30, 23, 30, false},
  };
  for (const Case& c : cases) {
    // The shift changes the state in place, so each case sets again every field that it checks.
    state.SsPhase = c.phase;
    state.FiaRules = c.fia;
    state.SsStartHour = c.ssHour;
    state.SsStartMin = c.ssMin;
    state.SsStartTime = 3600.0L * c.ssHour + 60.0L * c.ssMin;
    state.TcStartHour = 2;
    state.TcStartMin = 30;
    state.TcStartTime = 2 * 3600 + 30 * 60;
    state.TcDueTime = 0;
    state.TcDueHour = state.TcDueMin = 0;
    state.TimeZoneBias = -120;
    // Going from -120 to -60 puts the clock back one hour. A due time of 0 therefore wraps to
    // 23:00, or 82800 s, and a start at 00:30 becomes 23:30.
    ApplyTimeZoneBias(FixGuard(state), -60);
    EXPECT_EQ(state.TimeZoneBias, -60) << c.what;
    EXPECT_EQ(state.SsStartHour, c.wantSsHour) << c.what;
    EXPECT_EQ(state.SsStartMin, c.wantSsMin) << c.what;
    EXPECT_EXT_NEAR(state.SsStartTime, 3600.0L * c.wantSsHour + 60.0L * c.wantSsMin, 0) << c.what;
    EXPECT_EQ(state.TcStartHour, c.tcMoves ? 1 : 2) << c.what;
    EXPECT_EXT_NEAR(state.TcDueTime, c.tcMoves ? 23 * 3600 : 0, 0) << c.what;
    EXPECT_EQ(state.TcDueHour, c.tcMoves ? 23 : 0) << c.what;
  }
  // A regularity zone started at once keeps its seconds; none waiting, none moved.
  for (const Integer phase : {2, 0}) {
    // The hour and minute fields do not hold the 41.6 s, so the start time must be shifted by 3600
    // s, not rebuilt from them: 10781.6 becomes 7181.6.
    state.RegPhase = phase;
    state.RegStartHour = 2;
    state.RegStartMin = 59;
    state.RegStartTime = 2 * 3600 + 59 * 60 + 41.6L;
    state.TimeZoneBias = -120;
    ApplyTimeZoneBias(FixGuard(state), -60);
    EXPECT_EQ(state.RegStartHour, phase == 2 ? 1 : 2);
    EXPECT_EQ(state.RegStartMin, 59);
    EXPECT_EXT_NEAR(state.RegStartTime, (phase == 2 ? 1 : 2) * 3600 + 59 * 60 + 41.6L, 1e-12L);
  }
  // The SS start of a liaison is a finished stage's: it stays.
  state.SsPhase = 0;
  state.SsStartHour = 9;
  state.SsStartTime = 9 * 3600;
  // The bias goes from -60 back to -120 here, so a start that was still waiting would move to 10.
  ApplyTimeZoneBias(FixGuard(state), -120);
  EXPECT_EQ(state.SsStartHour, 9);
}

TEST_F(ZoneTest, DatesThatJumpOrGoBackAndForthMoveNoClock) {
  // A lone date far off (a cold start's, a rollover's), then the real one.
  FixAt(kAutumn - 10);
  // The zone's own answer is -60 for two of these dates, yet the bias must stay, both at the far
  // fix and on the return from it.
  for (const double far : {kAutumn + 40 * kDays, kAutumn - 7000 * kDays, kAutumn + 3 * kDays}) {
    FixAt(far);
    EXPECT_EQ(state.TimeZoneBias, -120) << far;
    FixAt(kAutumn - 9);
    EXPECT_EQ(state.TimeZoneBias, -120) << far;
    EXPECT_EQ(Clock(), "02:59:51");
  }
  // Back and forth over the change: the first crossing counts, going back does
  // not undo it, and crossing again changes nothing.
  for (int i = 0; i < 4; ++i) {
    // In the first round this fix still has the summer bias, so the clock is checked only from the
    // second round on, when the kept winter bias shows 01:59:59. The step to 61 s after the change
    // spans 62 s, which is near enough to count as a crossing.
    FixAt(kAutumn - 1);
    if (i > 0) {
      EXPECT_EQ(Clock(), "01:59:59");
    }
    FixAt(kAutumn + 61);
    EXPECT_EQ(state.TimeZoneBias, -60);
  }
  EXPECT_EQ(Clock(), "02:01:01");
  // No fix, no date: fixes with status V do not cross; the first valid one
  // after them does.
  state.TimeZoneBias = -60;
  FixAt(kSpring - 120);
  FixAt(kSpring - 60, "V");
  FixAt(kSpring + 60, "V");
  EXPECT_EQ(state.TimeZoneBias, -60);
  // The crossing is measured from the valid fix 240 s earlier. Had the V fix at +60 counted as the
  // earlier moment, this step would lie wholly after the change and cross nothing.
  FixAt(kSpring + 120);
  EXPECT_EQ(state.TimeZoneBias, -120);
  EXPECT_EQ(Clock(), "03:02:00");
}

TEST_F(ZoneTest, TheFirstFixIsMeasuredFromThePcClock) {
  // Started at 02:59 summer time.
  // Its clock runs 90 s behind, so the first fix comes after the change.
  clock.Set(PcAt(kAutumn - 60));
  // Sends the sentence directly because FixAt would set the PC clock to the time of the fix. With
  // no earlier fix, the clock's 60 s before the change is the starting point, and the fix 30 s
  // after it crosses.
  engine.ProcessSentence(RmcAt(kAutumn + 30, lat));
  EXPECT_EQ(state.TimeZoneBias, -60);
  EXPECT_EQ(Clock(), "02:00:30");
}

TEST_F(ZoneTest, AFixedOffsetNeverChanges) {
  // With the zone emptied, the clock has a plain bias and no changes to cross, so 01:01:05 UTC
  // still reads 03:01:05.
  clock.SetZone({});
  clock.SetBias(-120);
  Drive(kAutumn - 5, kAutumn + 65);
  EXPECT_EQ(state.TimeZoneBias, -120);
  EXPECT_EQ(Clock(), "03:01:05");
}

}  // namespace
}  // namespace ordax
