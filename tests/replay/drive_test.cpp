/*
 * Runs the generated drive from its first fix to its last and checks the result against itself.
 * DriveOptions sets date, start time, rate and seed; each call of Next fills a DriveFix with an
 * RMC and a GGA sentence and the numbers behind them, until it returns false. The tests hold the
 * text against those numbers, and both against the timetable that Drive reports through its
 * offsets. The helpers split a sentence into fields, verify its checksum and measure the distance
 * between two fixes.
 */
#include "drivegen/drive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace ordax {
namespace {

// Keeps empty fields, so n commas give n + 1 parts and "a,,b" gives "a", "", "b". The tests
// address fields by position, and a lost fix leaves fields empty; dropping them would shift all
// that follow. The last part of a sentence still carries its "*" and checksum.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t p = line.find(',', start);
    out.push_back(line.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) return out;
    start = p + 1;
  }
}

// The checksum after "*" must be the XOR of everything between "$" and "*".
void ExpectWellFormed(const std::string& sentence) {
  // Four characters are the least that hold "$", "*" and two digits, and they keep size() - 3
  // below from wrapping around. A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_GE(sentence.size(), 4u);
  ASSERT_EQ(sentence[0], '$');
  const std::size_t star = sentence.find('*');
  ASSERT_EQ(star, sentence.size() - 3) << sentence;
  unsigned x = 0;
  for (std::size_t i = 1; i < star; ++i) x ^= static_cast<unsigned char>(sentence[i]);
  EXPECT_EQ(std::stoul(sentence.substr(star + 1), nullptr, 16), x) << sentence;
}

// Treats the step as flat: the north part is the latitude difference times the radius, the east
// part is shortened by the cosine of the latitude at the end point. A step of 0.001 degrees north
// gives about 111.13 m, returned as 0.11113.
double FlatStepKm(double lat0, double lon0, double lat1, double lon1) {
  const double k = 3.14159265358979323846 / 180;
  const double x = std::cos(lat1 * k) * 6367444.5 * (lon1 - lon0) * k;
  const double y = 6367444.5 * (lat1 - lat0) * k;
  return std::hypot(x, y) / 1000;
}

// The body is passed without "$" and "*". An empty body gives "00", so the result is padded to two
// digits.
TEST(NmeaChecksum, XorOfTheBodyInUpperCaseHex) {
  EXPECT_EQ(NmeaChecksum(""), "00");
  EXPECT_EQ(NmeaChecksum("PMTK000"), "32");
  EXPECT_EQ(NmeaChecksum("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), "47");
}

TEST(Drive, SentencesAreWellFormedAndTimedAtTheRate) {
  for (int rate : {1, 5}) {
    DriveOptions o;
    o.rateHz = rate;
    Drive drive(o);
    DriveFix fix;
    int count = 0;
    int invalid = 0;
    // A negative value means that there is no earlier fix to measure the interval from.
    double prev = -1;
    while (drive.Next(fix)) {
      ExpectWellFormed(fix.rmc);
      ExpectWellFormed(fix.gga);
      const auto rmc = Split(fix.rmc);
      const auto gga = Split(fix.gga);
      ASSERT_EQ(rmc.size(), 13u) << fix.rmc;
      ASSERT_EQ(gga.size(), 15u) << fix.gga;
      EXPECT_EQ(rmc[0], "$GPRMC");
      EXPECT_EQ(gga[0], "$GPGGA");
      // hhmmss.sss, the same in both sentences of a fix.
      ASSERT_EQ(rmc[1].size(), 10u);
      EXPECT_EQ(rmc[1][6], '.');
      EXPECT_EQ(rmc[1], gga[1]);
      EXPECT_EQ(rmc[9], "180524");
      EXPECT_EQ(rmc[2], fix.valid ? "A" : "V");
      if (fix.valid) {
        EXPECT_EQ(rmc[4], "N");
        EXPECT_EQ(rmc[6], "E");
        EXPECT_EQ(gga[6], "1");
      } else {
        // Counted so that the test also fails if the drive never loses its fix, which would leave
        // this branch untested.
        ++invalid;
        EXPECT_EQ(rmc[3], "");
        EXPECT_EQ(gga[9], "");
      }
      if (prev >= 0) {
        EXPECT_NEAR(fix.utcSecondsOfDay - prev, 1.0 / rate, 1e-9);
      }
      prev = fix.utcSecondsOfDay;
      ++count;
    }
    // Both ends of the drive have a fix, hence the extra one: 100 s at 5 per second would give
    // 501.
    EXPECT_EQ(count, static_cast<int>(drive.DurationSeconds()) * rate + 1) << rate;
    EXPECT_GT(invalid, 0) << rate;
    EXPECT_NEAR(drive.StageStartUtc(), 2400, 1e-9);
  }
}

TEST(Drive, SameSeedSameSentencesOtherSeedOtherNoiseSameTimetable) {
  DriveOptions a;
  DriveOptions b;
  b.seed = 2;
  // d1 and d2 share a seed and must agree in each sentence; d3 runs in step with them on another
  // seed. The finish offset is compared exactly, since the seed may change the noise but not the
  // timetable.
  Drive d1(a), d2(a), d3(b);
  DriveFix f1, f2, f3;
  int differ = 0;
  while (d1.Next(f1)) {
    ASSERT_TRUE(d2.Next(f2));
    ASSERT_TRUE(d3.Next(f3));
    ASSERT_EQ(f1.rmc, f2.rmc);
    ASSERT_EQ(f1.gga, f2.gga);
    if (f1.rmc != f3.rmc) ++differ;
  }
  EXPECT_GT(differ, 100);
  EXPECT_EQ(d1.StageFinishOffset(), d3.StageFinishOffset());
  // d1 is rewound after Next has returned false, d2 straight after its last fix; both must start
  // again with the same sentence.
  d1.Rewind();
  ASSERT_TRUE(d1.Next(f1));
  d2.Rewind();
  ASSERT_TRUE(d2.Next(f2));
  EXPECT_EQ(f1.rmc, f2.rmc);
}

// The road is built so that a flat-earth sum of fix-to-fix steps over the moving
// stage measures its length; the fix loss sits on a straight.
TEST(Drive, StageMeasuresItsLengthAndTheTimetableHolds) {
  DriveOptions o;
  Drive drive(o);
  EXPECT_NEAR(drive.StageFinishOffset(), 829.773, 0.001);
  EXPECT_NEAR(drive.FixLossStartOffset(), 718.395, 0.001);
  EXPECT_NEAR(drive.FixLossEndOffset(), 724.941, 0.001);
  DriveFix fix;
  double stage = 0;
  double lat = 0, lon = 0;
  bool have = false;
  double startKm = -1;
  double finishKm = -1;
  while (drive.Next(fix)) {
    // The extra 0.2 s is one step at 5 fixes a second. It lets in the first fix beyond the finish,
    // which is why finishKm may exceed the stage end, but by less than 6 m.
    const bool inStage =
        fix.elapsed >= drive.StageStartOffset() && fix.elapsed <= drive.StageFinishOffset() + 0.2;
    if (inStage && startKm < 0) startKm = fix.routeKm;
    if (inStage) finishKm = fix.routeKm;
    if (fix.elapsed < drive.StageStartOffset()) {
      EXPECT_TRUE(fix.valid);
    }
    // The loss is half open: the fix at the start offset is already invalid, the one at the end
    // offset is valid again.
    EXPECT_EQ(fix.valid,
              fix.elapsed < drive.FixLossStartOffset() || fix.elapsed >= drive.FixLossEndOffset());
    // Skipping before lat and lon are stored makes the next valid fix measure from the last one
    // before the loss, so the gap is bridged by one straight step.
    if (!fix.valid) continue;
    if (have && inStage) stage += FlatStepKm(lat, lon, fix.lat, fix.lon);
    lat = fix.lat;
    lon = fix.lon;
    have = true;
  }
  EXPECT_NEAR(startKm, 3.4, 1e-9);
  EXPECT_NEAR(stage, finishKm - startKm, 0.001);
  EXPECT_GT(finishKm, drive.StageLengthKm() + 3.4);
  EXPECT_LT(finishKm, drive.StageLengthKm() + 3.4 + 0.006);
  EXPECT_NEAR(drive.RouteLengthKm(), 12.5, 1e-9);
}

TEST(Drive, DateMovesOnAtUtcMidnight) {
  DriveOptions o;
  o.year = 2024;
  o.month = 2;
  o.day = 29;
  o.startHour = 23;
  o.startMin = 55;
  o.rateHz = 1;
  Drive drive(o);
  DriveFix fix;
  std::vector<std::string> dates;
  while (drive.Next(fix)) {
    const std::string date = Split(fix.rmc)[9];
    // Records a date only when it changes, so a list of exactly two also shows that the date moves
    // once and does not go back.
    if (dates.empty() || dates.back() != date) dates.push_back(date);
    EXPECT_LT(fix.utcSecondsOfDay, 86400);
  }
  EXPECT_EQ(dates, (std::vector<std::string>{"290224", "010324"}));
  // The start at 23:55 is second 86100; a stage start at 300 is 600 s later, counted anew from
  // midnight.
  EXPECT_NEAR(drive.StageStartUtc(), 300, 1e-9);
}

// Each row breaks one option and leaves the rest valid, so no other check can cause the throw.
TEST(Drive, RejectsOptionsThatDoNotExist) {
  struct Case {
    int year, month, day, hour, minute, second, rate;
  } cases[] = {
      {2023, 2, 29, 0, 0, 0, 5}, {2024, 13, 1, 0, 0, 0, 5}, {2024, 4, 31, 0, 0, 0, 5},
      {2024, 1, 1, 24, 0, 0, 5}, {2024, 1, 1, 0, 60, 0, 5}, {2024, 1, 1, 0, 0, 60, 5},
      {2024, 1, 1, 0, 0, 0, 2},  {2024, 1, 0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    DriveOptions o;
    o.year = c.year;
    o.month = c.month;
    o.day = c.day;
    o.startHour = c.hour;
    o.startMin = c.minute;
    o.startSec = c.second;
    o.rateHz = c.rate;
    // The braces matter: Drive(o) as a statement would declare a new variable named o instead of
    // building a Drive from these options.
    EXPECT_THROW(Drive{o}, std::invalid_argument) << c.year << "-" << c.month << "-" << c.day;
  }
}

}  // namespace
}  // namespace ordax
