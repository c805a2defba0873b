/*
 * Feeds fixes and button requests to the sentence processor and checks how a press between two
 * fixes divides the step between them. A request waits for the next RMC sentence, so the tests
 * feed a starting fix, raise the request with its press time and then feed the closing fix. The
 * expected trips, positions, times and log lines follow from the press's fraction of the step: a
 * press 0.1 s into a 0.2 s step of 10 m takes 5 m. Meters that must start from a known value are
 * set by hand after the starting fix.
 */
#include <gtest/gtest.h>

#include "engine/requests.h"
#include "engine_fixture.h"
#include "support/extended_near.h"

namespace ordax {
namespace {

using testing::Checksummed;
using testing::EngineTest;
using testing::KmToLatDeg;

// Two fixes 0.2 s apart, 10 m apart northward, starting at `t0` (seconds of day).
class EventTest : public EngineTest {
 protected:
  // Two fixes at one place give the processor a previous fix without moving the meters. The
  // altitude is the 545.4m that the mark's log entry must show.
  void SetUp() override {
    FixAt(t0 - 1, lat0, lon0);
    FixAt(t0, lat0, lon0);
    FeedGga(545.4L);
  }
  void FeedGga(long double alt) {
    Feed(Checksummed(Format("GPGGA,000000.000,3500.0,N,13600.0,E,1,08,0.9,%.1f,M,0,M,,", alt)),
         At(t0));
  }
  // With the defaults, a press at t0 + 0.1 falls half-way, at 5 m.
  void StepAfter(double dt = 0.2, long double km = 0.010L, const char* status = "A") {
    FixAt(t0 + dt, lat0 + KmToLatDeg(km), lon0, 40, 10, status);
  }
  // Cut to the lines there are, since a plain resize to n would pad a short log with empty
  // strings.
  std::vector<std::string> Top(std::size_t n) const {
    auto lines = log.Lines();
    lines.resize(std::min(n, lines.size()));
    return lines;
  }
  std::string Link(long double lat, long double lon, const char* label) const {
    return Format("https://maps.example/maps?q=%.7f,%.7f+(%s)&hl=ja", lat, lon, label);
  }

  double t0 = 36000;
  long double lat0 = 35.5L;
  long double lon0 = 136.25L;
};

// The press is half-way, so each trip is stored with 5 m of the 10 m step added. The log shows the
// map trip corrected: 0.505 km over a MapK of 0.5 reads 1.010 km.
TEST_F(EventTest, MarkReadsTheMetersUpToThePress) {
  state.SsTrip = 1.0L;
  state.TcTrip = 2.0L;
  state.MapTrip = 0.5L;
  state.MapK = 0.5L;
  RequestMark(FixGuard(state), At(t0 + 0.1));
  StepAfter();
  const long double half = state.StepDist / 2;
  EXPECT_EXT_NEAR(state.MarkSsTrip, 1.005L, 1e-6L);
  // Half of the measured StepDist allows a tighter tolerance than the nominal 5 m, which also
  // carries the error of turning km into degrees.
  EXPECT_EXT_NEAR(state.MarkSsTrip, 1.0L + half, 1e-7L);
  EXPECT_EXT_NEAR(state.MarkTcTrip, 2.0L + half, 1e-7L);
  EXPECT_EXT_NEAR(state.MarkMapTrip, 0.5L + half, 1e-7L);
  EXPECT_EXT_NEAR(state.MarkLat, lat0 + KmToLatDeg(0.005L), 1e-8L);
  EXPECT_EQ(marks.MarkRingCount, 1);
  EXPECT_EQ(marks.MarkRingLat[0], state.MarkLat);
  EXPECT_EQ(Top(4),
            (std::vector<std::string>{"<<MARK>>", "MAP=1.010km SS=1.005km TC=2.005km (545.4m)",
                                      "10:00:00", Link(state.MarkLat, lon0, "MARK")}));
}

// A map point stores the trip up to the press and starts the new one with the remainder of the
// step. Counting up from 2.0 km gives 2.005 and then 0.005, counting down gives 1.995 and then
// -0.005, and direction 0 leaves 2.0 and 0.
TEST_F(EventTest, MapPointSplitsTheStepByCountDirection) {
  struct Case {
    Integer dir;
    long double stack, trip;
  } cases[] = {{1, 2.005L, 0.005L}, {-1, 1.995L, -0.005L}, {0, 2.0L, 0}};
  for (const Case& c : cases) {
    // Each case gets its own state, log and processor, so no trip or log line carries over. The
    // clock and the mark, path and day buffers are still the fixture's.
    RallyState s;
    s.TimeZoneBias = 0;
    EventLog lg("https://m");
    Recording rec(lg, marks, path, day);
    SentenceProcessor p(s, clock, rec, "https://m");
    clock.Set(At(t0));
    p.ProcessSentence(testing::Rmc(t0, lat0, lon0));
    s.CountDir = c.dir;
    // Set after the first fix and before the request, so that the next step is the one that gets
    // divided.
    s.MapTrip = 2.0L;
    s.MapTrgDist = 1.9L;
    RequestMapPoint(FixGuard(s), At(t0 + 0.1));
    clock.Set(At(t0 + 0.2));
    p.ProcessSentence(testing::Rmc(t0 + 0.2, lat0 + KmToLatDeg(0.010L), lon0));
    EXPECT_EXT_NEAR(s.MapTripStack, c.stack, 1e-6L) << c.dir;
    EXPECT_EXT_NEAR(s.MapTrip, c.trip, 1e-6L) << c.dir;
    EXPECT_EQ(s.MapTrgDist, 0) << c.dir;
    EXPECT_EQ(lg.Lines()[0], "<<MAP>>");
    // The TC trip of the entry is the one before this step.
    EXPECT_EQ(lg.Lines()[1], Format("%.3fkm(1.900km) TC=0.000km SS=0.000km (0.0m)", c.stack));
    EXPECT_EQ(lg.Lines()[2], "10:00:00");
  }
}

TEST_F(EventTest, TripResetKeepsTheLegsAndDropsTheRestOfTheStep) {
  state.Trip = 3.0L;
  state.Trip1 = 7.0L;
  RequestTripReset(FixGuard(state), At(t0 + 0.1));
  StepAfter();
  EXPECT_EXT_NEAR(state.Trip1, 3.005L, 1e-6L);
  EXPECT_EQ(state.Trip2, 7.0L);
  EXPECT_EQ(state.Trip, 0);
  EXPECT_EQ(log.Size(), 0u);
}

TEST_F(EventTest, PressTimesOutsideTheStepClampTheFraction) {
  struct Case {
    double press;
    long double part;
  } cases[] = {{-5, 0}, {0, 0}, {0.05, 0.25L}, {0.2, 1}, {9, 1}};
  // `press` is in seconds after t0. A press 0.05 s into the 0.2 s step gives 0.25, or 2.5 m. One 5
  // s early counts as 0 and one at 9 s as 1, so a mark never lands outside the step.
  for (const Case& c : cases) {
    RallyState s;
    s.TimeZoneBias = 0;
    NullRecorder rec;
    SentenceProcessor p(s, clock, rec, "https://m");
    clock.Set(At(t0));
    p.ProcessSentence(testing::Rmc(t0, lat0, lon0));
    RequestMark(FixGuard(s), At(t0 + c.press));
    clock.Set(At(t0 + 0.2));
    p.ProcessSentence(testing::Rmc(t0 + 0.2, lat0 + KmToLatDeg(0.010L), lon0));
    EXPECT_EXT_NEAR(s.MarkSsTrip, 0.010L * c.part, 1e-7L) << c.press;
    EXPECT_EXT_NEAR(s.MarkLat, lat0 + KmToLatDeg(0.010L) * c.part, 1e-7L) << c.press;
  }
}

// The press at t0 + 0.3 is half-way between the valid fix at t0 + 0.2 and the invalid one at t0 +
// 0.4. The invalid fix claims a jump of 0.5 km, which must reach neither the trip nor the marked
// position.
TEST_F(EventTest, RequestAtAnInvalidFixUsesTheLastValidStep) {
  StepAfter();  // a valid step of 10 m
  // Copied before the invalid fix arrives, so the expectation rests on the valid step.
  const long double dLat = state.StepDLat;
  state.SsTrip = 1;
  RequestMark(FixGuard(state), At(t0 + 0.3));
  StepAfter(0.4, 0.5L, "V");
  EXPECT_EQ(state.MarkSsTrip, 1);
  EXPECT_EXT_NEAR(state.MarkLat, state.PrevFixLat + dLat / 2, 1e-9L);
}

// The second press replaces the first: 0.1 s of 0.2 s gives 5 m, where the press at 0.02 s would
// have given 1 m.
TEST_F(EventTest, RequestRaisedTwiceIsHandledOnceWithTheLaterPress) {
  RequestMark(FixGuard(state), At(t0 + 0.02));
  RequestMark(FixGuard(state), At(t0 + 0.1));
  StepAfter();
  EXPECT_EQ(marks.MarkRingCount, 1);
  EXPECT_EXT_NEAR(state.MarkSsTrip, 0.005L, 1e-6L);
}

// A running stage from 10:00:00 finished at 10:15:42.3, half-way between two
// fixes 0.2 s apart.
TEST_F(EngineTest, StageFinishTimesTheStageToATenthAndOpensTheNextTc) {
  // Phase 2 with a start at 36000 s is a stage running since 10:00:00. The TC values belong to the
  // liaison that the finish has to open: 25 km in 30 minutes.
  state.SsPhase = 2;
  state.SsStartTime = 36000;
  state.SsStartHour = 10;
  state.TcTime = 1800;
  state.TcTimeMin = 30;
  state.TcDist = 25;
  state.TcTrgAve = 50;
  const long double lat = 35.5L;
  FixAt(36942.0, lat, 136.25, 60);
  // Set between the fixes, so the trip is 12.010 km after the next one and 12.015 km at the
  // finish, half-way through the last step. The top speed of 72 knots, 133.3 km/h, is logged with
  // the 12.000 km from before its step.
  state.SsTrip = 12.0L;
  FixAt(36942.2, lat + KmToLatDeg(0.010L), 136.25, 72);
  Feed(Checksummed("GPGGA,000000.000,3500.0,N,13600.0,E,1,08,0.9,545.4,M,0,M,,"), At(36942.2));
  RequestSsFinish(FixGuard(state), At(36942.3));
  FixAt(36942.4, lat + KmToLatDeg(0.020L), 136.25, 70);

  EXPECT_EQ(state.SsPhase, 0);
  EXPECT_EXT_NEAR(state.SsTime, 942.3L, 1e-9L);
  EXPECT_EXT_NEAR(state.SsFinTime, 36942.3L, 1e-9L);
  EXPECT_EXT_NEAR(state.SsTrip, 12.015L, 1e-6L);
  EXPECT_EXT_NEAR(state.SsAve, state.SsTrip / (state.SsTime / 3600), 1e-12L);
  EXPECT_EXT_NEAR(state.TcTrip, 0.005L, 1e-6L);  // the part after the finish
  EXPECT_EXT_NEAR(state.SsFinLat, lat + KmToLatDeg(0.015L), 1e-8L);
  EXPECT_EQ(state.TcStartHour, 10);
  // The next TC opens on the minute after the finish: 10:15:42.3 gives 10:16, and 30 minutes more
  // make it due at 10:46.
  EXPECT_EQ(state.TcStartMin, 16);
  EXPECT_EQ(state.TcStartTime, 36960);
  EXPECT_EQ(state.TcDueTime, 36960 + 1800);
  EXPECT_EQ(state.TcDueHour, 10);
  EXPECT_EQ(state.TcDueMin, 46);
  EXPECT_EQ(state.PathKind, "SS");
  EXPECT_TRUE(state.PathSaveRequest);
  // Points of the running fixes, then the interpolated finish point.
  ASSERT_EQ(state.PathCount, 2);
  // Compared exactly, because the path must hold the very values kept in the state.
  EXPECT_EQ(path.PathLat[1], state.SsFinLat);
  EXPECT_EQ(path.PathTime[1], state.SsFinTime);

  const auto lines = log.Lines();
  const std::string ave = FixedString(state.SsAve, 1);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "<<TC>>");
  EXPECT_EQ(lines[1], "10:16 + 00:30 = 10:46");
  EXPECT_EQ(lines[2], "25.00km (50.0km/h)");
  EXPECT_EQ(lines[3], "<<SS FIN>>");
  EXPECT_EQ(lines[4], "10:15:42.3 15:42.3");
  EXPECT_EQ(lines[5], "12.015km AVE=" + ave + "km/h MAX=133.3km/h(12.000km) (545.4m)");
  EXPECT_EQ(lines[6], Format("https://maps.example/maps?q=%.7f,%.7f+(SS FIN)&hl=ja", state.SsFinLat,
                             state.SsFinLon));
  // The top speed entry is a map link alone.
  EXPECT_EQ(lines[7], Format("https://maps.example/maps?q=%.7f,%.7f+(133.3km/h 12.000km)&hl=ja",
                             state.SsMaxSpdLat, state.SsMaxSpdLon));
}

TEST_F(EngineTest, StageFinishTimeTable) {
  struct Case {
    int startMin;        // minute of the day of the start
    double finish;       // GPS time of the finishing fix, pressed on the fix itself
    long double tcTime;  // seconds
    const char* text;    // SS FIN text line
    int tcHour, tcMin, dueHour, dueMin;
  } cases[] = {
      {23 * 60 + 58, 190.0, 0, "00:03:10.0 5:10.0", 0, 4, 0, 4},
      {10 * 60, 36000 + 3754.5, 0, "11:02:34.5 62:34.5", 11, 3, 11, 3},
      {10 * 60, 36900.0, 600, "10:15:00.0 15:00.0", 10, 16, 10, 26},
      {23 * 60 + 50, 86370.0, 0, "23:59:30.0 9:30.0", 0, 0, 0, 0},
      {23 * 60 + 50, 86370.0, 3600, "23:59:30.0 9:30.0", 0, 0, 1, 0},
      {23 * 60, 86390.0, 1200, "23:59:50.0 59:50.0", 0, 0, 0, 20},
      // A finish on midnight itself keeps 86400 s as its time of day; the liaison
      // still opens inside the new day.
      {23 * 60 + 50, 86400.0, 0, "24:00:00.0 10:00.0", 0, 1, 0, 1},
  };
  // The TC opens on the next whole minute even when the finish is on one: 10:15:00.0 gives 10:16.
  // Start and due times wrap at midnight, so 23:59:30 opens at 0:00. Stage minutes are not carried
  // into hours: 3754.5 s reads 62:34.5.
  for (const Case& c : cases) {
    RallyState s;
    s.TimeZoneBias = 0;
    EventLog lg("https://m");
    Recording rec(lg, marks, path, day);
    SentenceProcessor p(s, clock, rec, "https://m");
    s.SsPhase = 2;
    s.SsStartHour = c.startMin / 60;
    s.SsStartMin = c.startMin % 60;
    s.SsStartTime = c.startMin * 60;
    s.TcTime = c.tcTime;
    clock.Set(At(c.finish - 0.2));
    p.ProcessSentence(testing::Rmc(std::fmod(c.finish - 0.2 + 86400, 86400), 35.5, 136.25, 40));
    RequestSsFinish(FixGuard(s), At(c.finish));
    clock.Set(At(c.finish));
    // For the finish at 86400 the sentence says 00:00:00, while the PC clock has moved on to the
    // next date.
    p.ProcessSentence(testing::Rmc(std::fmod(c.finish, 86400), 35.5001, 136.25, 40));
    const auto lines = lg.Lines();
    // Stops before lines[4] is read from a log that is too short. The first three lines are the TC
    // entry and the fourth is the finish heading.
    ASSERT_GE(lines.size(), 6u) << c.text;
    EXPECT_EQ(lines[4], c.text);
    EXPECT_EQ(s.TcStartHour, c.tcHour) << c.text;
    EXPECT_EQ(s.TcStartMin, c.tcMin) << c.text;
    EXPECT_EQ(s.TcStartTime, c.tcHour * 3600 + c.tcMin * 60) << c.text;
    EXPECT_EQ(s.TcDueHour, c.dueHour) << c.text;
    EXPECT_EQ(s.TcDueMin, c.dueMin) << c.text;
  }
}

// From 23:58:00, or 86280 s, there are 120 s to midnight and 190 s after it, 310 s in all. The
// finish time itself stays a time of day, 190 s.
TEST_F(EngineTest, MidnightStageTimeCountsOverTheDayBoundary) {
  state.SsPhase = 2;
  state.SsStartHour = 23;
  state.SsStartMin = 58;
  state.SsStartTime = 23 * 3600 + 58 * 60;
  FixAt(189.8, 35.5, 136.25, 40);
  RequestSsFinish(FixGuard(state), At(190.0));
  FixAt(190.0, 35.5001, 136.25, 40);
  EXPECT_EXT_NEAR(state.SsTime, 310.0L, 1e-9L);
  EXPECT_EXT_NEAR(state.SsFinTime, 190.0L, 1e-9L);
}

// Under these rules the TC trip becomes the set stage distance plus the whole last step, although
// the press is half-way. The measured SsTrip still takes half the step.
TEST_F(EngineTest, FiaFinishSetsTheTcTripToTheStageDistanceAndKeepsTheStep) {
  state.FiaRules = true;
  state.SsPhase = 2;
  state.SsStartTime = 36000;
  state.SsStartHour = 10;
  state.SsDist = 12.34L;
  state.TcStartHour = 9;
  FixAt(36100, 35.5, 136.25, 40);
  RequestSsFinish(FixGuard(state), At(36100.1));
  FixAt(36100.2, 35.5 + KmToLatDeg(0.010L), 136.25, 40);
  EXPECT_EXT_NEAR(state.TcTrip, 12.34L + state.StepDist, 1e-12L);
  EXPECT_EXT_NEAR(state.SsTrip, state.StepDist / 2, 1e-6L);
  EXPECT_EQ(state.TcStartHour, 9);  // no automatic TC under these rules
  EXPECT_EQ(log.Lines()[0], "<<SS FIN>>");
  // The three lines of a TC entry are absent, which leaves five of the eight that a finish logs
  // without these rules.
  EXPECT_EQ(log.Size(), 5u);
}

// The invalid fix at 36002 is still recorded in the path. The top speed stays with the 50 knots,
// or 92.6 km/h, of the fix at 36001 when slower ones follow.
TEST_F(EngineTest, StageRunningFollowsTopSpeedAndRecordsEveryFix) {
  state.SsPhase = 2;
  FixAt(36000, 35.5, 136.25, 30);
  FixAt(36001, 35.5001, 136.25, 50);
  FixAt(36002, 35.5002, 136.25, 40, 0, "V");
  FixAt(36003, 35.5003, 136.25, 45);
  EXPECT_EXT_NEAR(state.SsMaxSpd, 50 * 1.852L, 1e-9L);
  EXPECT_EQ(state.SsMaxSpdTime, 36001);
  EXPECT_EXT_NEAR(state.SsMaxSpdLat, 35.5001L, 1e-9L);
  EXPECT_EXT_NEAR(state.SsMaxSpdTrip, KmToLatDeg(0) + 0, 1e-12L);  // SsTrip before that step
  EXPECT_EQ(state.PathCount, 3);  // every RMC after the first, valid or not
  // Index 1 is the invalid fix, the third sentence, since the first one leaves no point.
  EXPECT_EXT_NEAR(path.PathLat[1], 35.5002L, 1e-9L);
  // That fix came with course 0, and the path holds 180 for it.
  EXPECT_EQ(path.PathCourse[1], 180);
}

// The press is 0.074 s into a 0.2 s step, a fraction of 0.37. It is cut to 0.3, not rounded to
// 0.4, so the trip ends at 1.003 km, and the logged position uses the same 0.3.
TEST_F(EngineTest, ReccFinishCutsTheFractionToTenths) {
  state.ReccOn = 1;
  FixAt(36000, 35.5, 136.25, 30);
  state.ReccTrip = 1.0L;
  RequestReccFinish(FixGuard(state), At(36000.074));  // 0.37 of the step
  FixAt(36000.2, 35.5 + KmToLatDeg(0.010L), 136.25, 30);
  EXPECT_EQ(state.ReccOn, 0);
  EXPECT_EXT_NEAR(state.ReccTrip, 1.0L + 0.3L * state.StepDist, 1e-12L);
  EXPECT_EQ(state.PathKind, "RECC");
  EXPECT_TRUE(state.PathSaveRequest);
  EXPECT_EQ(state.PathCount, 1);  // sampled before the finish is handled
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "<<REC FIN>>");
  EXPECT_EQ(lines[1], "10:00:00");
  EXPECT_EQ(lines[2], "1.003km (0.0m)");
  EXPECT_EQ(lines[3], Format("https://maps.example/maps?q=%.7f,136.2500000+(RECC FIN)&hl=ja",
                             state.PrevFixLat + state.StepDLat * 0.3L));
}

}  // namespace
}  // namespace ordax
