// When the track feed writes: slot by slot over a scripted run of passes, and
// the counts of an hour of passes once a second.
#include "session/track_feed_rule.h"

#include <gtest/gtest.h>

#include <vector>

namespace ordax {
namespace {

struct PassCase {
  bool connected;
  int hour, min, sec;
  Extended speed;
  Integer ssPhase, reccOn;
  FeedPass expected;
  Word keyAfter;
  int32_t phase;  // of the record written
};

constexpr FeedPass P = FeedPass::Pause, A = FeedPass::Again, W = FeedPass::Write;

FeedFields Fields(const PassCase& c) {
  FeedFields f;
  f.GpsConnected = c.connected;
  f.GpsHour = static_cast<Word>(c.hour);
  f.GpsMin = static_cast<Word>(c.min);
  f.GpsSec = static_cast<Word>(c.sec);
  f.GpsLat = 35.5L;
  f.GpsLon = 137.25L;
  f.GpsSpeed = c.speed;
  f.SsPhase = c.ssPhase;
  f.ReccOn = c.reccOn;
  return f;
}

// One feed's passes in order; each row is the state of one pass.
const PassCase kRun[] = {
    // No receiver: nothing, and the key stays.
    {false, 9, 10, 3, 60, 0, 0, P, 1000, 0},
    // Minute 10, seconds 0 to 2 give the initial key: the first record waits.
    {true, 9, 10, 0, 60, 0, 0, P, 1000, 0},
    {true, 9, 10, 2, 60, 0, 0, P, 1000, 0},
    // Driving in a liaison: the first pass of each slot writes, phase 0.
    {true, 9, 10, 3, 60, 0, 0, W, 1001, 0},
    {true, 9, 10, 4, 60, 0, 0, P, 1001, 0},
    {true, 9, 10, 5, 60, 0, 0, P, 1001, 0},
    {true, 9, 10, 6, 60, 0, 0, W, 1002, 0},
    // Standing still in a liaison: a new slot off second 0 writes nothing and
    // asks for the next pass at once, which finds the slot taken and pauses.
    {true, 9, 10, 9, 0, 0, 0, A, 1003, 0},
    {true, 9, 10, 9, 0, 0, 0, P, 1003, 0},
    {true, 9, 10, 12, 0, 0, 0, A, 1004, 0},
    {true, 9, 11, 0, 0, 0, 0, W, 1100, 0},
    {true, 9, 11, 1, 0, 0, 0, P, 1100, 0},
    {true, 9, 11, 3, 0, 0, 0, A, 1101, 0},
    // A stage armed is still a liaison for the rule, and its phase is 1.
    {true, 9, 11, 6, 0, 1, 0, A, 1102, 0},
    {true, 9, 11, 9, 20, 1, 0, W, 1103, 1},
    // A stage running writes every slot, standing or not.
    {true, 9, 11, 12, 0, 2, 0, W, 1104, 2},
    {true, 9, 11, 15, 0, 2, 0, W, 1105, 2},
    // A recce reads phase 2; standing still it writes as a liaison does.
    {true, 9, 11, 18, 30, 0, 1, W, 1106, 2},
    {true, 9, 11, 21, 0, 0, 1, A, 1107, 2},
    // A lost receiver writes nothing and forgets nothing: back in the same
    // slot, the pass pauses.
    {false, 9, 11, 24, 30, 0, 0, P, 1107, 0},
    {true, 9, 11, 22, 30, 0, 0, P, 1107, 0},
    {true, 9, 11, 24, 30, 0, 0, W, 1108, 0},
    // A new hour at the same minute and second is the same slot.
    {true, 10, 11, 24, 30, 0, 0, P, 1108, 0},
};

TEST(TrackFeedRule, PassesOfOneRun) {
  TrackFeedRule rule;
  EXPECT_EQ(rule.FeedSlotKey(), 1000);
  for (const PassCase& c : kRun) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.min << ":" << c.sec << " speed "
                                    << static_cast<double>(c.speed) << " SsPhase " << c.ssPhase
                                    << " ReccOn " << c.reccOn);
    FeedRecord r;
    r.Phase = -1;
    EXPECT_EQ(rule.Pass(Fields(c), r), c.expected);
    EXPECT_EQ(rule.FeedSlotKey(), c.keyAfter);
    if (c.expected == W) {
      EXPECT_EQ(r.Phase, c.phase);
      EXPECT_EQ(r.Lat, 35.5L);
      EXPECT_EQ(r.Lon, 137.25L);
      EXPECT_EQ(r.Speed, c.speed);
      EXPECT_EQ(r.TimeOfDay, (c.hour * 3600 + c.min * 60 + c.sec) / 86400.0);
    } else {
      EXPECT_EQ(r.Phase, -1) << "record filled without a write";
    }
  }
}

// An hour of passes, one per second of GPS time, as the thread makes them
// (a pass asking for another at once gets it).
int RecordsInAnHour(Extended speed, Integer ssPhase, Integer reccOn) {
  TrackFeedRule rule;
  int written = 0;
  for (int t = 0; t < 3600; ++t) {
    PassCase c{true, 12, t / 60, t % 60, speed, ssPhase, reccOn, P, 0, 0};
    FeedRecord r;
    FeedPass pass = rule.Pass(Fields(c), r);
    if (pass == A) pass = rule.Pass(Fields(c), r);
    EXPECT_NE(pass, A) << "asked twice at once, at " << t;
    written += pass == W ? 1 : 0;
  }
  return written;
}

TEST(TrackFeedRule, AnHourGivesARecordEveryThreeSecondsOrOneAMinuteStandingStill) {
  EXPECT_EQ(RecordsInAnHour(45, 0, 0), 1200);
  EXPECT_EQ(RecordsInAnHour(0, 0, 0), 60);
  EXPECT_EQ(RecordsInAnHour(0, 2, 0), 1200);
  EXPECT_EQ(RecordsInAnHour(0, 0, 1), 60);
}

TEST(TrackFeedRule, FieldsAreCopiedUnderTheLock) {
  RallyState s;
  s.GpsConnected = true;
  s.GpsHour = 8;
  s.GpsMin = 59;
  s.GpsSec = 58;
  s.GpsLat = -12.5L;
  s.GpsLon = 45.75L;
  s.GpsSpeed = 88;
  s.SsPhase = 2;
  s.ReccOn = 1;
  FeedFields f;
  {
    const FixGuard g(s);
    f = ReadFeedFields(g);
  }
  EXPECT_TRUE(f.GpsConnected);
  EXPECT_EQ(f.GpsHour, 8);
  EXPECT_EQ(f.GpsMin, 59);
  EXPECT_EQ(f.GpsSec, 58);
  EXPECT_EQ(f.GpsLat, -12.5L);
  EXPECT_EQ(f.GpsLon, 45.75L);
  EXPECT_EQ(f.GpsSpeed, 88);
  EXPECT_EQ(f.SsPhase, 2);
  EXPECT_EQ(f.ReccOn, 1);
}

}  // namespace
}  // namespace ordax
