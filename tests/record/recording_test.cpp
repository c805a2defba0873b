#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "record/day_track.h"
#include "record/mark_ring.h"
#include "record/path_buffers.h"
#include "record/reference_path.h"
#include "support/extended_near.h"

namespace ordax {
namespace {

const Timestamp kDay = EncodeDate(2011, 5, 14);

TEST(MarkRing, FullRingReplacesTheOldestMark) {
  MarkRing ring;
  for (int i = 0; i < 300; ++i) ring.AddMark(i, -i);
  EXPECT_EQ(ring.MarkRingCount, 256);
  EXPECT_EQ(ring.MarkRingNext, 300 % 256);
  EXPECT_EQ(ring.MarkRingLat[0], 256);
  EXPECT_EQ(ring.MarkRingLat[43], 43 + 256);
  EXPECT_EQ(ring.MarkRingLat[44], 44);
}

TEST(PathBuffers, ReverseCourseLiesInZeroToThreeSixty) {
  struct Case {
    long double course, stored;
  } cases[] = {{0, 180}, {180, 360}, {270, 90}, {359.9L, 179.9L}, {90, 270}};
  for (const Case& c : cases) {
    RallyState s;
    PathBuffers p;
    s.GpsHeading = c.course;
    SampleSsPoint(s, p, kDay + 0.5);
    EXPECT_EXT_NEAR(p.PathCourse[0], c.stored, 1e-12L) << c.course;
  }
}

TEST(PathBuffers, SamplesCarryTheFixAndTheTripOfTheirKind) {
  RallyState s;
  PathBuffers p;
  s.GpsLat = 35.5L;
  s.GpsLon = 136.25L;
  s.GpsAlt = 545.4L;
  s.GpsTime = 86399.8L;
  s.GpsSpeed = 40;
  s.GpsSats = 9;
  s.SsTrip = 1.5L;
  s.ReccTrip = 2.5L;
  SampleSsPoint(s, p, kDay + 0.9999);
  s.GpsTime = 0.2L;
  SampleReccPoint(s, p, kDay + 1.00001);
  ASSERT_EQ(s.PathCount, 2);
  EXPECT_EQ(p.PathTrip[0], 1.5L);
  EXPECT_EQ(p.PathTrip[1], 2.5L);
  // Each point keeps its own PC date and time of day across midnight.
  EXPECT_EQ(p.PathDate[0], kDay);
  EXPECT_EQ(p.PathDate[1], kDay + 1);
  EXPECT_EQ(p.PathTime[0], 86399.8L);
  EXPECT_EQ(p.PathTime[1], 0.2L);
  EXPECT_EQ(p.PathAlt[0], 545.4L);
  EXPECT_EQ(p.PathSpeed[1], 40);
  EXPECT_EQ(p.PathSats[1], 9);
}

TEST(PathBuffers, FullPathKeepsItsFirstPointsAndTheFinishReplacesTheLast) {
  RallyState s;
  PathBuffers p;
  for (int i = 0; i < PathBuffers::kSize + 5; ++i) {
    s.GpsLat = i;
    SampleSsPoint(s, p, kDay);
  }
  EXPECT_EQ(s.PathCount, PathBuffers::kSize);
  EXPECT_EQ(p.PathLat[PathBuffers::kSize - 1], PathBuffers::kSize - 1);
  s.SsFinLat = -1;
  s.SsFinTime = 1234.5L;
  AppendSsFinishPoint(s, p, kDay);
  EXPECT_EQ(s.PathCount, PathBuffers::kSize);
  EXPECT_EQ(p.PathLat[PathBuffers::kSize - 1], -1);
  EXPECT_EQ(p.PathTime[PathBuffers::kSize - 1], 1234.5L);
  // A new stage starts from an emptied path.
  s.PathCount = 0;
  SampleSsPoint(s, p, kDay);
  EXPECT_EQ(s.PathCount, 1);
}

class DayTrackTest : public ::testing::Test {
 protected:
  void Sample(int hour, int min, int sec, long double frac, long double lat, long double lon,
              bool valid = true, Timestamp now = kDay + 0.75) {
    s.GpsHour = static_cast<Word>(hour);
    s.GpsMin = static_cast<Word>(min);
    s.GpsSec = static_cast<Word>(sec);
    s.GpsSecFrac = frac;
    s.GpsLat = lat;
    s.GpsLon = lon;
    s.FixValid = valid;
    SampleDayTrack(s, track, now);
  }
  std::vector<Timestamp> Times() const {
    std::vector<Timestamp> t;
    for (int k = 0; k < track.DayTrackCount; ++k) {
      t.push_back(track.Records[static_cast<std::size_t>(k)].Time);
    }
    return t;
  }
  RallyState s;
  DayTrack track;
};

TEST_F(DayTrackTest, OneRecordPerWholeSecondOfValidPlacedFixes) {
  for (int k = 0; k < 5; ++k) Sample(10, 0, 0, k * 0.2L, 35.5, 136.25);
  EXPECT_EQ(track.DayTrackCount, 1);
  Sample(10, 0, 1, 0, 35.5, 136.25, false);
  Sample(10, 0, 2, 0, 0, 0);
  EXPECT_EQ(track.DayTrackCount, 1);
  const PathRecord& r = track.Records[0];
  EXPECT_EQ(r.Time, EncodeDateTime({2011, 5, 14, 10, 0, 0, 0}));
  EXPECT_EQ(r.ElapsedDays, 0);
  EXPECT_EQ(r.ElapsedSeconds, 0);
  EXPECT_EQ(r.Trip, 0);
}

// A receiver that repeats a second or steps back, as some do around a date
// jump, adds no record out of order and spends none of the day's budget.
TEST_F(DayTrackTest, ARecordNotLaterThanTheLastIsNotAdded) {
  const int seconds[] = {0, 1, 1, 0, -1, 2, 2, 3, -3600, 4};
  for (const int sec : seconds) {
    const int t = 36000 + sec;
    Sample(t / 3600, t / 60 % 60, t % 60, 0, 35.5, 136.25 + sec * 1e-5L);
  }
  std::vector<Timestamp> expected;
  for (const int sec : {0, 1, 2, 3, 4}) {
    expected.push_back(EncodeDateTime({2011, 5, 14, 10, 0, sec, 0}));
  }
  EXPECT_EQ(Times(), expected);
  EXPECT_EXT_NEAR(track.Records[4].Trip, track.Records[3].Trip + 0.0009L, 0.0001L)
      << "the distance steps from the last record";
}

// At midnight the date moves on, whichever side of the GPS clock the PC clock
// runs: every second is recorded.
TEST_F(DayTrackTest, MidnightIsRecordedWhateverThePcClockSays) {
  const Timestamp next = kDay + 1;
  struct Case {
    const char* what;
    Timestamp dates[4];  // the PC date at 23:59:58, 23:59:59, 00:00:00, 00:00:01
  } cases[] = {
      {"PC date moves with the GPS clock", {kDay, kDay, next, next}},
      {"PC clock behind", {kDay, kDay, kDay, next}},
      {"PC clock ahead", {kDay, next, next, next}},
  };
  for (const Case& c : cases) {
    track = DayTrack();
    const int times[][3] = {{23, 59, 58}, {23, 59, 59}, {0, 0, 0}, {0, 0, 1}};
    for (int k = 0; k < 4; ++k) {
      Sample(times[k][0], times[k][1], times[k][2], 0, 35.5, 136.25, true, c.dates[k] + 0.5);
    }
    EXPECT_EQ(track.DayTrackCount, 4) << c.what;
  }
}

// Local time steps at a change of offset while the day runs on: when summer
// time ends the clock goes back an hour, and not an hour of track is lost;
// when it begins, the hour skipped is no gap in the elapsed time.
TEST_F(DayTrackTest, AChangeOfOffsetKeepsEverySecondAndTheElapsedTime) {
  struct Case {
    const char* what;
    Integer biasBefore, biasAfter;
    int before[3], after[3];  // local time of day either side of the change
  } cases[] = {
      {"summer time ends", -120, -60, {2, 59, 59}, {2, 0, 0}},
      {"summer time begins", -60, -120, {1, 59, 59}, {3, 0, 0}},
  };
  for (const Case& c : cases) {
    track = DayTrack();
    s.TimeZoneBias = c.biasBefore;
    Sample(c.before[0], c.before[1], c.before[2] - 1, 0, 48.1, 11.5);
    Sample(c.before[0], c.before[1], c.before[2], 0, 48.1, 11.5);
    s.TimeZoneBias = c.biasAfter;
    Sample(c.after[0], c.after[1], c.after[2], 0, 48.1, 11.5);
    Sample(c.after[0], c.after[1], c.after[2] + 1, 0, 48.1, 11.5);
    // The repeated hour's seconds still come only once each.
    Sample(c.after[0], c.after[1], c.after[2], 0, 48.1, 11.5);
    ASSERT_EQ(track.DayTrackCount, 4) << c.what;
    EXPECT_EXT_NEAR(track.Records[3].ElapsedSeconds, 3, 1e-6L) << c.what;
  }
}

TEST_F(DayTrackTest, DistanceAndElapsedTimeAccumulate) {
  s.GpsHeading = 270;
  s.GpsSats = 7;
  s.GpsAlt = 12.5L;
  s.GpsSpeed = 36;
  Sample(10, 0, 0, 0, 35.5, 136.25);
  const long double tenMetresNorth = 10.0L / 6367444.5L * 180 / 3.1415926535897932385L;
  Sample(10, 0, 1, 0, 35.5 + tenMetresNorth, 136.25);
  ASSERT_EQ(track.DayTrackCount, 2);
  const PathRecord& r = track.Records[1];
  EXPECT_EXT_NEAR(r.Trip, 0.010L, 1e-12L);
  EXPECT_EXT_NEAR(r.ElapsedSeconds, 1, 1e-6L);
  EXPECT_NEAR(r.ElapsedDays, 1.0 / 86400, 1e-11);
  EXPECT_EQ(r.Course, 90);
  EXPECT_EQ(r.Sats, 7);
  EXPECT_EQ(r.Alt, 12.5L);
  EXPECT_EQ(r.Speed, 36);
}

TEST_F(DayTrackTest, StopsGrowingWhenFull) {
  for (int i = 0; i < DayTrack::kSize + 10; ++i) {
    Sample(i / 3600 % 24, i / 60 % 60, i % 60, 0, 35.5, 136.25 + i * 1e-6L);
  }
  EXPECT_EQ(track.DayTrackCount, DayTrack::kSize);
  EXPECT_EQ(track.Records.size(), static_cast<std::size_t>(DayTrack::kSize));
}

TEST(ReferencePath, DoublePairsAreExactOrSaidNotToBe) {
  const Extended inf = INFINITY;
  struct Case {
    const char* name;
    Extended value;
    bool exact;
  } cases[] = {
      {"a double", 136.25L, true},
      {"all 64 bits", 35.5L + 0x1.2345p-50L, true},
      {"negative, no double", -70.65L, true},
      {"below the doubles", 1e-4000L, false},
      {"beyond the doubles", 1e4000L, false},
      {"infinite", inf, false},
      {"not a number", static_cast<Extended>(NAN), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double hi = 0, lo = 0;
    EXPECT_EQ(SplitExtended(c.value, hi, lo), c.exact);
    if (c.exact) {
      EXPECT_EQ(static_cast<Extended>(hi) + lo, c.value);
      EXPECT_EQ(hi, static_cast<double>(c.value));
    }
  }

  // The path says its pairs are exact until an entry without one is set, and
  // again once that entry is overwritten.
  ReferencePath ref;
  EXPECT_TRUE(ref.PairsExact());
  ref.Set(7, 35.5L, 136.25L);
  ref.Set(8, 35.5L, 1e-4000L);
  ref.Set(9, inf, 136.25L);
  EXPECT_FALSE(ref.PairsExact());
  ref.Set(8, 35.6L, 136.3L);
  EXPECT_FALSE(ref.PairsExact());
  ref.Set(9, 35.7L, 136.3L);
  EXPECT_TRUE(ref.PairsExact());
  EXPECT_EQ(ref.Lat(9), 35.7L);
  EXPECT_EQ(ref.Lon(8), 136.3L);
  EXPECT_EQ(ref.LatHi()[9], static_cast<double>(35.7L));
}

}  // namespace
}  // namespace ordax
