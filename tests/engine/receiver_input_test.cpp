// What the sentence processor takes from receivers other than the one it was
// first built for, and from damaged lines: other talkers, one epoch under two
// talkers, a first fix without a valid position, blanks after the checksum,
// positions and numbers that no receiver on the road gives.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/map_link.h"
#include "engine/requests.h"
#include "engine_fixture.h"
#include "support/extended_near.h"

namespace ordax {
namespace {

using testing::Checksummed;
using testing::KmToLatDeg;
using testing::Rmc;

const Timestamp kDate = EncodeDate(2011, 5, 20);

// The engine with its recording structures, at UTC, on 2011-05-20; a stage and
// a recce run when `staging`, so that every path is sampled.
struct Car {
  explicit Car(bool staging = false) {
    state.TimeZoneBias = 0;
    if (staging) {
      state.SsPhase = 2;
      state.ReccOn = 1;
    }
  }
  // One line at PC time = `t` seconds of the day.
  void Feed(const std::string& line, double t) {
    clock.Set(kDate + t / 86400);
    engine.ProcessSentence(line);
  }

  RallyState state;
  EventLog log{"https://maps.example"};
  MarkRing marks;
  PathBuffers path;
  DayTrack day;
  Recording recording{log, marks, path, day};
  ManualClock clock{kDate, 0};
  SentenceProcessor engine{state, clock, recording, "https://maps.example"};
};

// `line` ("$GP...*hh") under another talker, its checksum made to fit.
std::string WithTalker(const std::string& line, std::string_view talker) {
  std::string body = line.substr(1, line.rfind('*') - 1);
  body.replace(0, 2, talker);
  return Checksummed(body);
}

std::string Gga(double utcSeconds, const char* sats, const char* alt) {
  const int s = static_cast<int>(utcSeconds);
  return Checksummed(Format("GPGGA,%.2d%.2d%.2d.000,3530.0000,N,13615.0000,E,1,%s,0.9,%s,M,0,M,,",
                            s / 3600, s / 60 % 60, s % 60, sats, alt));
}

constexpr long double kLat = 35.5L;
constexpr long double kLon = 136.25L;

TEST(Talkers, RmcAndGgaOfEveryGnssTalkerCountAsThoseOfGpsDo) {
  for (const char* talker : {"GP", "GN", "GL", "GA", "GB", "BD", "GQ", "QZ"}) {
    Car car;
    car.Feed(WithTalker(Rmc(36000, kLat, kLon, 30), talker), 36000);
    car.Feed(WithTalker(Rmc(36001, kLat + KmToLatDeg(0.1L), kLon, 30), talker), 36001);
    car.Feed(WithTalker(Gga(36001, "09", "545.4"), talker), 36001);
    EXPECT_EXT_NEAR(car.state.TcTrip, 0.1L, 1e-9L) << talker;
    EXPECT_EQ(car.state.GpsTime, 36001) << talker;
    EXPECT_EQ(car.state.GpsSats, 9) << talker;
    EXPECT_EQ(car.state.GpsAlt, 545.4L) << talker;
    EXPECT_EQ(car.day.DayTrackCount, 1) << talker;
  }
  // Other talkers and proprietary sentences are not fixes.
  for (const char* talker : {"II", "GX", "PG", "gp", "G$"}) {
    Car car;
    car.Feed(WithTalker(Rmc(36000, kLat, kLon, 30), talker), 36000);
    car.Feed(WithTalker(Rmc(36001, kLat + KmToLatDeg(0.1L), kLon, 30), talker), 36001);
    car.Feed(WithTalker(Gga(36001, "09", "545.4"), talker), 36001);
    EXPECT_TRUE(car.state.FirstFix) << talker;
    EXPECT_EQ(car.state.GpsTime, 0) << talker;
    EXPECT_EQ(car.state.GpsAlt, 0) << talker;
  }
}

// A receiver that sends each epoch under two talkers, its second line a few
// metres off the first, as two solutions of one epoch may be. A mark is pressed
// in the third epoch; a stage and a recce run.
TEST(Talkers, OneEpochUnderTwoTalkersCountsOnceTheFirstLineTaken) {
  struct Case {
    const char* first;
    const char* copy;
  } cases[] = {{"GP", "GN"}, {"GN", "GP"}, {"GN", "GL"}};
  for (const Case& c : cases) {
    Car car(true);
    for (int k = 0; k < 5; ++k) {
      const double t = 36000 + k;
      const long double lat = kLat + KmToLatDeg(0.1L * k);
      const long double off = KmToLatDeg(k % 2 == 0 ? 0.005L : -0.005L);
      if (k == 2) RequestMark(FixGuard(car.state), kDate + (t - 0.5) / 86400);
      car.Feed(WithTalker(Rmc(t, lat, kLon, 30), c.first), t);
      car.Feed(WithTalker(Gga(t, "08", "100.0"), c.first), t + 0.01);
      car.Feed(WithTalker(Rmc(t, lat + off, kLon, 30), c.copy), t + 0.02);
      car.Feed(WithTalker(Gga(t, "16", "101.0"), c.copy), t + 0.03);
    }
    const std::string what = std::string(c.first) + " then " + c.copy;
    EXPECT_EXT_NEAR(car.state.TotalTrip1, 0.4L, 1e-9L) << what;
    EXPECT_EXT_NEAR(car.state.SsTrip, 0.4L, 1e-9L) << what;
    EXPECT_EXT_NEAR(car.state.ReccTrip, 0.4L, 1e-9L) << what;
    EXPECT_EQ(car.state.FixTime, kDate + 36004.0 / 86400) << what;
    EXPECT_EQ(car.state.GpsSats, 8) << what;
    EXPECT_EQ(car.state.GpsAlt, 100) << what;
    ASSERT_EQ(car.state.PathCount, 8) << what << ": stage and recce, four epochs each";
    for (int i = 0; i < car.state.PathCount; ++i) {
      const int k = i / 2 + 1;
      EXPECT_EXT_NEAR(car.path.PathLat[static_cast<std::size_t>(i)], kLat + KmToLatDeg(0.1L * k),
                      1e-9L)
          << what << " point " << i;
    }
    EXPECT_EQ(car.day.DayTrackCount, 4) << what;
    EXPECT_EQ(car.marks.MarkRingCount, 1) << what;
    EXPECT_EXT_NEAR(car.state.MarkLat, kLat + KmToLatDeg(0.15L), 1e-9L) << what;
    EXPECT_EQ(car.log.Size(), 4u) << what << ": one mark entry";
  }
}

TEST(Talkers, OneTalkerRepeatingItsTimeFieldIsTakenEachTime) {
  // A 5 Hz receiver that sends no fraction of a second repeats the time field
  // with a new fix each time.
  Car car;
  for (int k = 0; k < 5; ++k) {
    car.Feed(Rmc(36000, kLat + KmToLatDeg(0.01L * k), kLon, 30), 36000 + 0.2 * k);
  }
  EXPECT_EXT_NEAR(car.state.TcTrip, 0.04L, 1e-9L);
}

// The day track takes the first fix of each GPS second: every fix of a 1 Hz
// receiver whatever the fraction it sends, and of a 5 Hz receiver on whole
// tenths the one on the whole second, when it is valid. The first sentence
// after start-up only sets up the geometry.
TEST(DayTrackSamples, TheFirstFixOfEachSecond) {
  auto fix = [](std::string time, const char* status) {
    return Checksummed("GPRMC," + time + "," + status +
                       ",3530.0000,N,13615.0000,E,30.0,0.0,200511,,,A");
  };
  auto oneHz = [&](const char* fraction) {
    std::vector<std::string> lines;
    for (int s = 0; s < 5; ++s) lines.push_back(fix(Format("10000%d%s", s, fraction), "A"));
    return lines;
  };
  auto fiveHz = [&](int vSecond) {
    std::vector<std::string> lines;
    for (int s = 0; s < 4; ++s) {
      for (int tenth = 0; tenth < 10; tenth += 2) {
        lines.push_back(
            fix(Format("10000%d.%d00", s, tenth), s == vSecond && tenth == 0 ? "V" : "A"));
      }
    }
    return lines;
  };
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<int> seconds;  // of the records, after 10:00
  } cases[] = {
      {"1 Hz at .408", oneHz(".408"), {1, 2, 3, 4}},
      {"1 Hz at .98", oneHz(".98"), {1, 2, 3, 4}},
      {"1 Hz without a fraction", oneHz(""), {1, 2, 3, 4}},
      {"5 Hz", fiveHz(-1), {1, 2, 3}},
      {"5 Hz, the whole second of 10:00:02 without a fix", fiveHz(2), {1, 3}},
  };
  for (const Case& c : cases) {
    Car car;
    for (std::size_t k = 0; k < c.lines.size(); ++k) {
      car.Feed(c.lines[k], 36000 + 0.2 * static_cast<double>(k));
    }
    ASSERT_EQ(car.day.DayTrackCount, static_cast<int>(c.seconds.size())) << c.what;
    for (std::size_t k = 0; k < c.seconds.size(); ++k) {
      EXPECT_EQ(car.day.Records[k].Time, EncodeDateTime({2011, 5, 20, 10, 0, c.seconds[k], 0}))
          << c.what << " record " << k;
    }
  }
}

// Whatever came before the first valid fix after start-up, it adds no distance;
// the second valid fix steps from the first.
TEST(FirstValidFix, AddsNoDistanceWhateverCameBefore) {
  const std::vector<std::string> before[] = {
      {Rmc(35998, 35.6L, 136.3L, 0, 0, "V")},
      {Checksummed("GPRMC,095958.000,V,8960.0000,N,00000.0000,E,0.00,0.00,200511,,,N")},
      {Checksummed("GPRMC,095958.000,V,,,,,0.00,0.00,200511,,,N"),
       Rmc(35999, 35.6L, 136.3L, 0, 0, "V")},
      {Checksummed("GPRMC,095958.000,A,nan,N,13615.0000,E,0.00,0.00,200511,,,A"),
       Rmc(35999, 35.7L, 136.1L, 0, 0, "V")},
  };
  for (const std::vector<std::string>& lines : before) {
    Car car;
    double t = 35998;
    for (const std::string& line : lines) car.Feed(line, t++);
    car.Feed(Rmc(36000, kLat, kLon, 30), 36000);
    EXPECT_EQ(car.state.TotalTrip1, 0) << lines[0];
    EXPECT_EQ(car.state.TcTrip, 0) << lines[0];
    EXPECT_EXT_NEAR(car.state.FixLat, kLat, 1e-12L) << lines[0];
    car.Feed(Rmc(36001, kLat + KmToLatDeg(0.1L), kLon, 30), 36001);
    EXPECT_EXT_NEAR(car.state.TotalTrip1, 0.1L, 1e-9L) << lines[0];
  }
}

TEST(Checksum, BlanksAfterItAreIgnored) {
  const std::string good = Rmc(36001, kLat + KmToLatDeg(0.1L), kLon, 30);
  for (const char* blanks : {" ", "\t", " \t  ", "\t\t"}) {
    Car car;
    car.Feed(Rmc(36000, kLat, kLon, 30), 36000);
    car.Feed(good + blanks, 36001);
    EXPECT_EXT_NEAR(car.state.TcTrip, 0.1L, 1e-9L) << "blanks " << std::string(blanks).size();
    EXPECT_EQ(car.state.GpsMode, "A");
  }
  // Anything else after the checksum still makes it wrong.
  Car car;
  car.Feed(Rmc(36000, kLat, kLon, 30), 36000);
  car.Feed(good + " x", 36001);
  car.Feed(good + "\r", 36001);
  EXPECT_EQ(car.state.TcTrip, 0);
}

// $GPRMC,003120.000,A,3518.0004,N,13706.0003,E,30.00,60.00,180524,,,A with
// `lat` and `lon` in place of the coordinates and their hemispheres.
std::string StandingRmc(const char* time, const std::string& lat = "3518.0004,N",
                        const std::string& lon = "13706.0003,E", bool checksum = true) {
  const std::string body =
      std::string("GPRMC,") + time + ",A," + lat + "," + lon + ",30.00,60.00,180524,,,A";
  return checksum ? Checksummed(body) : "$" + body;
}

// Four lines 200 ms apart, the second with "nan" for its latitude and a
// checksum that fits: once 3,923 km on every meter.
TEST(BadPositions, OneNanLatitudeAmongFourLinesAddsNoDistance) {
  Car car;
  car.Feed(StandingRmc("003120.000"), 1880);
  car.Feed(StandingRmc("003120.200", "nan,N"), 1880.2);
  car.Feed(StandingRmc("003120.400"), 1880.4);
  car.Feed(StandingRmc("003120.600"), 1880.6);
  EXPECT_LT(car.state.TotalTrip1, 0.01L);
  EXPECT_LT(car.state.TcTrip, 0.01L);
}

// A car standing at 35.3 N 137.1 E while its receiver says 30 knots; one line
// in between holds a position no receiver gives. A mark waits for that line,
// a stage and a recce run.
TEST(BadPositions, MakeNoStepAndAreRecordedNowhere) {
  const std::string digits4900 = "1" + std::string(4900, '0');
  struct Case {
    const char* what;
    std::string lat, lon;
    bool checksum = true;
  } cases[] = {
      {"latitude nan", "nan,N", "13706.0003,E"},
      {"latitude inf", "inf,N", "13706.0003,E"},
      {"latitude -inf", "-inf,S", "13706.0003,E"},
      {"latitude 1e4900", "1e4900,N", "13706.0003,E"},
      {"latitude of 4,901 digits", digits4900 + ",N", "13706.0003,E"},
      {"latitude abc", "abc,N", "13706.0003,E"},
      {"latitude empty", ",N", "13706.0003,E"},
      // Bytes lost on the wire from a line without a checksum: ",N" and "000".
      {"cut short after the latitude", "3518.0004", "13706.0003,E", false},
      {"cut short in the longitude", "3518.0004,N", "13706.E", false},
      {"longitude nan", "3518.0004,N", "nan,E"},
      {"longitude empty", "3518.0004,N", ",E"},
      {"longitude 1e4900", "3518.0004,N", "1e4900,E"},
      {"longitude off the globe", "3518.0004,N", "18100.0000,E"},
      {"latitude off the globe", "9001.0000,N", "13706.0003,E"},
      {"both empty", ",", ","},
  };
  const long double lat = 35 + 18.0004L / 60;
  const long double lon = 137 + 6.0003L / 60;
  for (const Case& c : cases) {
    Car car(true);
    car.Feed(StandingRmc("003120.000"), 1880);
    car.Feed(StandingRmc("003120.800"), 1880.8);
    RequestMark(FixGuard(car.state), kDate + 1880.9 / 86400);
    car.Feed(StandingRmc("003121.000", c.lat, c.lon, c.checksum), 1881);
    EXPECT_EXT_NEAR(car.state.GpsLat, lat, 1e-9L) << c.what;
    EXPECT_EXT_NEAR(car.state.GpsLon, lon, 1e-9L) << c.what;
    EXPECT_EQ(car.state.GpsNs, "N") << c.what;
    EXPECT_EQ(car.state.GpsEw, "E") << c.what;
    EXPECT_FALSE(car.state.FixValid) << c.what;
    EXPECT_EQ(car.state.StepDist, 0) << c.what;
    EXPECT_EQ(CurPosUrl(car.state),
              "https://maps.example/maps?q=35.3000067,137.1000050+(2011/05/20 00:31:21)&hl=ja")
        << c.what;
    car.Feed(StandingRmc("003121.200"), 1881.2);
    car.Feed(StandingRmc("003122.000"), 1882);

    EXPECT_LT(car.state.TotalTrip1, 0.01L) << c.what;
    EXPECT_LT(car.state.TcTrip + car.state.SsTrip + car.state.ReccTrip, 0.01L) << c.what;
    EXPECT_EXT_NEAR(car.state.FixLat, lat, 1e-9L) << c.what;
    ASSERT_EQ(car.marks.MarkRingCount, 1) << c.what;
    EXPECT_EXT_NEAR(car.marks.MarkRingLat[0], lat, 1e-9L) << c.what;
    EXPECT_EXT_NEAR(car.marks.MarkRingLon[0], lon, 1e-9L) << c.what;
    for (const std::string& line : car.log.Lines()) {
      if (line.starts_with("https:")) {
        EXPECT_NE(line.find("35.3000067,137.1000050"), line.npos) << c.what << ": " << line;
      }
    }
    for (int i = 0; i < car.state.PathCount; ++i) {
      EXPECT_EXT_NEAR(car.path.PathLat[static_cast<std::size_t>(i)], lat, 1e-9L) << c.what;
      EXPECT_EXT_NEAR(car.path.PathLon[static_cast<std::size_t>(i)], lon, 1e-9L) << c.what;
    }
    ASSERT_EQ(car.day.DayTrackCount, 1) << c.what << ": 00:31:22 only";
    EXPECT_EXT_NEAR(car.day.Records[0].Lat, lat, 1e-9L) << c.what;
  }
}

// A field no receiver on the road gives counts as empty: speed 0, course 0,
// altitude unchanged; the bounds themselves are taken.
TEST(ImplausibleNumbers, FieldsBeyondTheirRangeCountAsEmpty) {
  const std::string huge = "1" + std::string(4900, '0');
  struct Case {
    std::string knots, course, alt;
    long double speed, heading, altitude;
    bool altNew;
  } cases[] = {
      {"1079.91", "360", "100000", 1079.91L * 1.852L, 360, 100000, true},
      {"1079.92", "360.1", "100000.1", 0, 0, 7, false},
      {"10", "-0.5", "-100000", 18.52L, 0, -100000, true},
      {"10", "0", "-100000.1", 18.52L, 0, 7, false},
      {huge, huge, huge, 0, 0, 7, false},
      {"-" + huge, "-" + huge, "-" + huge, 0, 0, 7, false},
  };
  for (const Case& c : cases) {
    Car car;
    car.state.GpsAlt = 7;
    car.Feed(Checksummed("GPRMC,100000.000,A,3530.0000,N,13615.0000,E," + c.knots + "," + c.course +
                         ",200511,,,A"),
             36000);
    car.Feed(Gga(36000, "08", c.alt.c_str()), 36000);
    const std::string what =
        c.knots.substr(0, 12) + " " + c.course.substr(0, 12) + " " + c.alt.substr(0, 12);
    EXPECT_EXT_NEAR(car.state.GpsSpeed, c.speed, 1e-12L) << what;
    EXPECT_EQ(car.state.GpsHeading, c.heading) << what;
    EXPECT_EQ(car.state.GpsAlt, c.altitude) << what;
    EXPECT_EQ(car.state.GpsAltNew, c.altNew) << what;
  }
}

TEST(ImplausibleNumbers, NoLogLineMadeFromOneIsLongerThan400Characters) {
  const std::string huge = "1" + std::string(4900, '0');
  Car car(true);
  car.Feed(Rmc(36000, kLat, kLon, 30), 36000);
  car.Feed(Gga(36000, "08", huge.c_str()), 36000);
  car.Feed(Checksummed("GPRMC,100001.000,A,3530.0000,N,13615.0000,E," + huge + ",90,200511,,,A"),
           36001);
  {
    const FixGuard guard(car.state);
    RequestMark(guard, kDate + 36001.5 / 86400);
    RequestMapPoint(guard, kDate + 36001.5 / 86400);
    RequestSsFinish(guard, kDate + 36001.5 / 86400);
    RequestReccFinish(guard, kDate + 36001.5 / 86400);
    // What a damaged settings file or results table could leave.
    car.state.MapK = 1e-4000L;
    car.state.MapTrip = 1;
    car.state.TcDist = 1e4000L;
  }
  car.Feed(Rmc(36002, kLat, kLon, 30), 36002);
  ASSERT_GE(car.log.Size(), 16u) << "mark, map, top speed, finish, TC, recce finish";
  for (const std::string& line : car.log.Lines()) EXPECT_LE(line.size(), 400u) << line;
}

}  // namespace
}  // namespace ordax
