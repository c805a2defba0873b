// What the sentence processor takes from receivers other than the one it was
// first built for, and from damaged lines: other talkers, one epoch under two
// talkers, a first fix without a valid position, blanks after the checksum,
// positions and numbers that no receiver on the road gives.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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

}  // namespace
}  // namespace ordax
