/*
 * Feeds single $GPRMC and $GPGGA lines to a SentenceProcessor and checks the RallyState it leaves
 * behind. Table tests build a new state, clock, recorder and processor for each case, so nothing
 * carries over; the others use the engine of the EngineTest fixture, or DamagedLineDrive, where
 * the history before the line matters. Tests that expect no effect, or the same effect as another
 * line, compare Snapshot texts of the state. The PC clock is set by hand, so runs can be repeated
 * exactly.
 */
#include "engine/sentence_processor.h"

#include <gtest/gtest.h>

#include <cctype>

#include "engine/map_link.h"
#include "engine/state_fields.h"
#include "engine_fixture.h"
#include "support/extended_near.h"

namespace ordax {
namespace {

using testing::Checksummed;
using testing::EngineTest;
using testing::Rmc;

// Covers just the fields in the ScalarFields table; a change to a member kept outside it does not
// show in the comparison.
std::string Snapshot(const RallyState& s) {
  std::string out;
  for (const StateField& f : ScalarFields())
    out += std::string(f.Name) + "=" + FieldValueText(s, f) + "\n";
  return out;
}

// Bias is in minutes and is subtracted from UTC: 18:30:00.5 with -330 reaches 24:00:00.5 and wraps
// to 0:00:00.5, and 00:30 with 60 wraps back to 23:30. Digits after the third decimal are cut, not
// rounded.
TEST_F(EngineTest, LocalTimeFromUtcWrapsWithinTheDay) {
  struct Case {
    int bias;
    const char* time;
    int hour, min, sec, millis;
  } cases[] = {
      {-540, "153000.000", 0, 30, 0, 0},
      {-540, "000000.000", 9, 0, 0, 0},
      {60, "003000.000", 23, 30, 0, 0},
      {0, "235959.999", 23, 59, 59, 999},
      {0, "123519.2", 12, 35, 19, 200},
      {0, "123519.20", 12, 35, 19, 200},
      {0, "123519.200", 12, 35, 19, 200},
      {0, "123519.2345", 12, 35, 19, 234},
      {0, "123519", 12, 35, 19, 0},
      {0, "123519.", 12, 35, 19, 0},
      {0, "", 0, 0, 0, 0},
      {-330, "183000.500", 0, 0, 0, 500},
  };
  // Each line is the first one its processor sees, so these checks also show that the time fields
  // are filled in by the sentence that only sets up the geometry.
  for (const Case& c : cases) {
    RallyState s;
    s.TimeZoneBias = c.bias;
    ManualClock pc(EncodeDate(2011, 5, 20));
    NullRecorder rec;
    SentenceProcessor p(s, pc, rec, "https://m");
    p.ProcessSentence(
        Checksummed(std::string("GPRMC,") + c.time + ",A,3507.0,N,13607.0,E,0.0,0.0,200511,,,A"));
    EXPECT_EQ(s.GpsHour, c.hour) << c.time << " bias " << c.bias;
    EXPECT_EQ(s.GpsMin, c.min) << c.time;
    EXPECT_EQ(s.GpsSec, c.sec) << c.time;
    EXPECT_EQ(s.GpsSecFrac, static_cast<long double>(c.millis) / 1000) << c.time;
    // GpsTime is in seconds of the local day: 12:35:19.2 is 43200 + 2100 + 19 + 0.2 = 45319.2.
    EXPECT_EQ(s.GpsTime, c.hour * 3600 + c.min * 60 + c.sec + s.GpsSecFrac) << c.time;
  }
}

// The field holds degrees times 100 plus minutes: 4916.45 is 49 + 16.45 / 60 = 49.274167. The
// third case shows that an empty or unknown hemisphere gives a negative sign, as S and W do.
TEST_F(EngineTest, PositionSignedByHemisphereAndEmptyFieldsKeepTheLastValue) {
  struct Case {
    const char *lat, *ns, *lon, *ew;
    long double expLat, expLon;
  } cases[] = {
      {"4916.4500", "N", "12311.1200", "E", 49.274166666666666667L, 123.18533333333333333L},
      {"4916.4500", "S", "12311.1200", "W", -49.274166666666666667L, -123.18533333333333333L},
      {"4916.4500", "", "12311.1200", "x", -49.274166666666666667L, -123.18533333333333333L},
      {"0000.0000", "N", "00000.0000", "E", 0, 0},
  };
  for (const Case& c : cases) {
    RallyState s;
    ManualClock pc(1);
    NullRecorder rec;
    SentenceProcessor p(s, pc, rec, "https://m");
    p.ProcessSentence(Checksummed(std::string("GPRMC,120000.000,A,") + c.lat + "," + c.ns + "," +
                                  c.lon + "," + c.ew + ",0.0,0.0,200511,,,A"));
    // 1e-15 is finer than the spacing of double near 123, about 1.4e-14, so a value rounded
    // through double on the way would usually fail here.
    EXPECT_EXT_NEAR(s.GpsLat, c.expLat, 1e-15L) << c.lat << c.ns;
    EXPECT_EXT_NEAR(s.GpsLon, c.expLon, 1e-15L) << c.lon << c.ew;
    EXPECT_EQ(s.GpsNs, c.ns);
    EXPECT_EQ(s.GpsEw, c.ew);
  }

  RallyState s;
  ManualClock pc(1);
  NullRecorder rec;
  SentenceProcessor p(s, pc, rec, "https://m");
  p.ProcessSentence(Checksummed("GPRMC,120000.000,A,4916.4500,S,12311.1200,W,0.0,0.0,200511,,,A"));
  // The empty fields leave position and hemispheres alone, but the line is still taken: the mode
  // becomes N and the fix invalid.
  p.ProcessSentence(Checksummed("GPRMC,120001.000,V,,,,,0.0,0.0,200511,,,N"));
  EXPECT_EXT_NEAR(s.GpsLat, -49.2741666666L, 1e-9L);
  EXPECT_EXT_NEAR(s.GpsLon, -123.1853333333L, 1e-9L);
  EXPECT_EQ(s.GpsNs, "S");
  EXPECT_EQ(s.GpsEw, "W");
  EXPECT_FALSE(s.FixValid);
  EXPECT_EQ(s.GpsMode, "N");
}

TEST_F(EngineTest, SpeedBelowTwoKmhReadsZeroAndModeFallsBackToField11) {
  struct Case {
    std::string sentence;
    long double speed, heading;
    const char* mode;
  } cases[] = {
      {Checksummed("GPRMC,120000.000,A,3507.0,N,13607.0,E,1.0,12.5,200511,,,A"), 0, 12.5L, "A"},
      {Checksummed("GPRMC,120000.000,A,3507.0,N,13607.0,E,1.1,359.9,200511,,,D"), 1.1L * 1.852L,
       359.9L, "D"},
      {Checksummed("GPRMC,120000.000,A,3507.0,N,13607.0,E,abc,,200511,,"), 0, 0, "*"},
      {"$GPRMC,120000.000,A,3507.0,N,13607.0,E,10,90,200511,,E", 18.52L, 90, "E"},
      {"$GPRMC,120000.000,A,3507.0,N,13607.0,E,10,90,200511,,,", 18.52L, 90, ""},
  };
  for (const Case& c : cases) {
    RallyState s;
    ManualClock pc(1);
    NullRecorder rec;
    SentenceProcessor p(s, pc, rec, "https://m");
    p.ProcessSentence(c.sentence);
    EXPECT_EQ(s.GpsSpeed, c.speed) << c.sentence;
    EXPECT_EQ(s.GpsHeading, c.heading) << c.sentence;
    EXPECT_EQ(s.GpsMode, c.mode) << c.sentence;
  }
  // Confirms that the table's 1.1 knots really lies above the 2 km/h limit.
  EXPECT_EXT_NEAR(1.1L * 1.852L, 2.0372L, 1e-15L);
}

TEST_F(EngineTest, ShortSentencesAndOtherNamesChangeNothing) {
  FixAt(36000, 35.1, 136.1);
  const std::string before = Snapshot(state);
  // The $GLRMC line is stopped by its *00, since its bytes XOR to 7C; the talker GL alone would
  // not keep it out. The last line lacks the leading $.
  const char* lines[] = {
      "$GPRMC,120000.000,A,3507.0,N,13607.0,E,10,90,200511,",          // 11 fields
      "$GPGGA,120000.000,3507.0,N,13607.0,E,1,08,0.9,545.4,M,46.9,M",  // 13 fields
      "$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74",
      "$GLRMC,120000.000,A,3507.0,N,13607.0,E,10,90,200511,,,A*00",
      "$GPRM",
      "",
      "GPRMC,120000.000,A,3507.0,N,13607.0,E,10,90,200511,,,A*00",
  };
  for (const char* l : lines) {
    // The PC time is a second past the fix, so a line wrongly taken would also show in the time
    // fields.
    Feed(l, At(36001));
    EXPECT_EQ(Snapshot(state), before) << l;
  }
}

// A car 18.5 m into a northward drive, fed one more line a second later.
struct DamagedLineDrive {
  // Runs after the members below are initialized. The two lines are 0.01 minute of latitude apart,
  // 1/6000 degree or about 18.5 m; the first only sets up the geometry and the second makes a
  // step.
  DamagedLineDrive() {
    s.TimeZoneBias = 0;
    Feed(Checksummed("GPRMC,100000.000,A,3530.0000,N,13615.0000,E,30.0,0.0,200511,,,A"));
    Feed(Checksummed("GPRMC,100001.000,A,3530.0100,N,13615.0000,E,30.0,0.0,200511,,,A"));
  }
  void Feed(const std::string& line) {
    // Each call moves the PC clock one second from 10:00:00, whether or not the line is taken, so
    // the line under test arrives at 10:00:02, the time written in it.
    clock.Set(EncodeDate(2011, 5, 20) + (36000 + fed++) / 86400.0);
    p.ProcessSentence(line);
  }

  // Members are initialized in this order, so s, clock and rec must stay above p, which is built
  // from them.
  RallyState s;
  ManualClock clock{EncodeDate(2011, 5, 20), 0};
  NullRecorder rec;
  SentenceProcessor p{s, clock, rec, "https://m"};
  int fed = 0;
};

// Two outcomes are told apart. A wrong or malformed checksum, or a byte outside printable ASCII,
// drops the whole line; a coordinate out of range empties that field alone and the rest of the
// line still counts. A line with no checksum at all is accepted.
TEST(DamagedLines, WrongChecksumsAreDroppedAndCoordinatesOffTheGlobeTakenAsEmpty) {
  const std::string body = "GPRMC,100002.000,A,3530.0200,N,13615.0000,E,30.0,0.0,200511,,,A";
  const std::string good = Checksummed(body);
  std::string lower = good;
  for (std::size_t k = good.rfind('*'); k < lower.size(); ++k) {
    lower[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[k])));
  }
  // If the checksum had only decimal digits, lower-casing would change nothing and that case would
  // prove nothing.
  ASSERT_NE(lower, good) << "the checksum needs a letter digit";
  std::string flippedDigit = good;
  flippedDigit.replace(flippedDigit.find("3530.0200"), 9, "7530.0200");  // '3' ^ 0x04
  std::string flippedChecksum = good;
  flippedChecksum.back() = static_cast<char>(flippedChecksum.back() ^ 0x01);
  std::string badGga =
      Checksummed("GPGGA,100002.000,3530.0200,N,13615.0000,E,1,08,0.9,545.4,M,0,M,,");
  badGga.back() = static_cast<char>(badGga.back() ^ 0x01);
  auto withPosition = [](const char* position) {
    return Checksummed(std::string("GPRMC,100002.000,A,") + position + ",30.0,0.0,200511,,,A");
  };
  // `bytes` put into the latitude: a pair of equal bytes leaves the XOR and so
  // the checksum as it was; otherwise the checksum is made to fit.
  auto withBytes = [&](std::string_view bytes, bool keepChecksum) {
    std::string line = good;
    // The bytes land inside the latitude, between 3530.02 and its last two zeros, so a reader that
    // skipped or stopped at them could still find a believable number.
    line.insert(line.find("3530.02") + 7, bytes);
    return keepChecksum ? line : Checksummed(line.substr(1, line.rfind('*') - 1));
  };
  using namespace std::string_view_literals;

  // 10040.2 stands for 100 + 40.2 / 60 = 100.67 degrees. The NUL cases need the sv suffix: from a
  // plain literal the view would end at the first NUL and be empty. Two bytes are inserted, so
  // cutting at the old star position plus 2 ends the line just before its star.
  struct Case {
    const char* what;
    std::string line;
    // What the line must do: the same as this one, or nothing when empty.
    std::string sameAs;
  } cases[] = {
      {"lower-case checksum", lower, good},
      {"no checksum", "$" + body, good},
      {"a digit flipped, its checksum kept", flippedDigit, ""},
      {"a checksum digit flipped", flippedChecksum, ""},
      {"one checksum digit", good.substr(0, good.size() - 1), ""},
      {"a star without digits", "$" + body + "*", ""},
      {"checksum digits that are not hex", "$" + body + "*5G", ""},
      {"$GPGGA with a wrong checksum", badGga, ""},
      {"latitude 100.67", withPosition("10040.2000,S,13615.0000,E"),
       withPosition(",S,13615.0000,E")},
      {"longitude 200", withPosition("3530.0200,N,20000.0000,W"), withPosition("3530.0200,N,,W")},
      {"latitude -100.67", withPosition("-10040.2000,N,13615.0000,E"),
       withPosition(",N,13615.0000,E")},
      {"NUL bytes, the checksum right", withBytes("\0\0"sv, true), ""},
      {"NUL bytes without a checksum", withBytes("\0\0"sv, true).substr(0, good.rfind('*') + 2),
       ""},
      {"bytes with the top bit, the checksum right", withBytes("\x80\x80", true), ""},
      {"a byte 0xFF", withBytes("\xff", false), ""},
      {"a control byte", withBytes("\x01", false), ""},
      {"a DEL byte", withBytes("\x7f", false), ""},
      {"a tab inside", withBytes("\t", false), ""},
      {"a CR inside", withBytes("\r", false), ""},
  };
  // The drive gives the same state each time it is built, so this one text serves for all cases
  // that must change nothing.
  const std::string before = Snapshot(DamagedLineDrive().s);
  for (const Case& c : cases) {
    DamagedLineDrive damaged;
    damaged.Feed(c.line);
    std::string expected = before;
    if (!c.sameAs.empty()) {
      DamagedLineDrive reference;
      reference.Feed(c.sameAs);
      expected = Snapshot(reference.s);
      // Makes sure the reference line was taken; otherwise a case would also pass when both lines
      // were dropped.
      EXPECT_NE(expected, before) << c.what;
    }
    EXPECT_EQ(Snapshot(damaged.s), expected) << c.what;
    // Wide enough for the accepted 3530.02, which is 35.50033, yet far too narrow for the flipped
    // digit's 75.5 or for a lost sign.
    EXPECT_EXT_NEAR(damaged.s.GpsLat, 35.5L, 0.001L) << c.what;
    EXPECT_EXT_NEAR(damaged.s.GpsLon, 136.25L, 0.001L) << c.what;
  }

  // The poles and the date line themselves are on the globe.
  DamagedLineDrive edge;
  // The range check includes its bounds. With zero minutes both values are whole degrees, so exact
  // comparison works.
  edge.Feed(withPosition("9000.0000,S,18000.0000,W"));
  EXPECT_EQ(edge.s.GpsLat, -90);
  EXPECT_EQ(edge.s.GpsLon, -180);
}

// A count is stored only above 4, so "3" and "4" leave the 2 set below, while an empty or
// unreadable count gives 6. An empty altitude keeps the old 7 and leaves GpsAltNew false.
TEST_F(EngineTest, GgaTakesSatellitesAboveFourAndAltitudeWhenPresent) {
  struct Case {
    const char* sats;
    const char* alt;
    int expSats;
    long double expAlt;
    bool altNew;
  } cases[] = {
      {"08", "545.4", 8, 545.4L, true}, {"3", "100.0", 2, 100, true}, {"12", "", 12, 7, false},
      {"x", "-12.5", 6, -12.5L, true},  {"", "1", 6, 1, true},        {"4", "2", 2, 2, true},
  };
  for (const Case& c : cases) {
    RallyState s;
    s.GpsSats = 2;
    s.GpsAlt = 7;
    ManualClock pc(1);
    NullRecorder rec;
    SentenceProcessor p(s, pc, rec, "https://m");
    p.ProcessSentence(Checksummed(std::string("GPGGA,120000.000,3507.0,N,13607.0,E,1,") + c.sats +
                                  ",0.9," + c.alt + ",M,46.9,M,,0000"));
    EXPECT_EQ(s.GpsSats, c.expSats) << c.sats;
    EXPECT_EQ(s.GpsAlt, c.expAlt) << c.alt;
    EXPECT_EQ(s.GpsAltNew, c.altNew) << c.alt;
  }
}

TEST_F(EngineTest, MapLinkOfTheCurrentPositionUsesThePcDateOfTheFix) {
  clock.Set(EncodeDateTime({2011, 5, 20, 14, 3, 7, 0}));
  state.TimeZoneBias = -540;
  // A $GPGGA line carries a position too, but it does not make a link; only the $GPRMC line after
  // it does.
  engine.ProcessSentence(
      Checksummed("GPGGA,050307.000,3507.0,N,13607.0,E,1,08,0.9,1.0,M,46.9,M,,0000"));
  EXPECT_EQ(CurPosUrl(state), "") << "no $GPRMC yet";
  engine.ProcessSentence(
      Checksummed("GPRMC,050307.000,A,3507.407402,N,13607.407402,E,0.0,0.0,200511,,,A"));
  // Read later, from a copy, after midnight on the PC: still the fix's link.
  clock.Set(EncodeDateTime({2011, 5, 21, 0, 0, 1, 0}));
  // The link must come from what the fix stored, not from the clock at reading time, or the copy
  // would show 2011/05/21.
  const RallyData shown = state.Snapshot();
  EXPECT_EQ(CurPosUrl(shown),
            "https://maps.example/maps?q=35.1234567,136.1234567+(2011/05/20 14:03:07)&hl=ja");
}

TEST_F(EngineTest, ClockSetUsesTheGpsTimeOnThePcDate) {
  // GPS local time 23:59:59.5 while the PC has already passed midnight.
  clock.Set(EncodeDateTime({2011, 5, 21, 0, 0, 1, 0}));
  state.ClockSetRequest = true;
  engine.ProcessSentence(Rmc(86399.5, 35.1, 136.1));
  // The request is used up by the first sentence, so the one 0.2 s later leaves the set count at
  // 1.
  EXPECT_FALSE(state.ClockSetRequest);
  EXPECT_EQ(clock.SetCount(), 1);
  const LocalDateTime set = DecodeDateTime(clock.Now());
  EXPECT_EQ(set.Year, 2011);
  EXPECT_EQ(set.Month, 5);
  EXPECT_EQ(set.Day, 21);
  EXPECT_EQ(set.Hour, 23);
  EXPECT_EQ(set.Minute, 59);
  EXPECT_EQ(set.Second, 59);
  EXPECT_EQ(set.Millisecond, 500);
  engine.ProcessSentence(Rmc(86399.7, 35.1, 136.1));
  EXPECT_EQ(clock.SetCount(), 1);
}

TEST_F(EngineTest, FirstRmcOnlySetsUpTheGeometry) {
  state.MarkRequest = true;
  state.MarkPressTime = At(35999);
  FixAt(36000, 35.5, 136.25);
  EXPECT_FALSE(state.FirstFix);
  // The mark pressed at 35999 stays pending over the first fix and is logged only with the second,
  // when there is a step to work with.
  EXPECT_TRUE(state.MarkRequest);
  EXPECT_FALSE(state.NewFix);
  EXPECT_EQ(state.FixTime, At(36000));
  EXPECT_EQ(state.PrevFixTime, At(36000));
  // Both ends of the step are the same point, so the next valid fix measures from here and not
  // from the zero position of a new state.
  EXPECT_EQ(state.FixLat, state.PrevFixLat);
  EXPECT_EXT_NEAR(state.FixLat, 35.5L, 1e-12L);
  EXPECT_EQ(day.DayTrackCount, 0);
  EXPECT_EQ(log.Size(), 0u);

  FixAt(36001, 35.5001, 136.25);
  EXPECT_FALSE(state.MarkRequest);
  EXPECT_TRUE(state.NewFix);
  EXPECT_EQ(day.DayTrackCount, 1);
  EXPECT_EQ(log.Lines()[0], "<<MARK>>");
}

TEST_F(EngineTest, InvalidFixStillRunsTheUpdateWithoutDistance) {
  FixAt(36000, 35.5, 136.25);
  FixAt(36001, 35.501, 136.25);
  const long double trip = state.TcTrip;
  ASSERT_GT(trip, 0.1L);
  FixAt(36002, 35.6, 136.25, 30, 90, "V");
  EXPECT_EQ(state.StepDist, 0);
  EXPECT_EQ(state.TcTrip, trip);
  EXPECT_EQ(state.GpsTime, 36002);
  // The received position follows the invalid line to 35.6, while FixLat, from which distance is
  // measured, stays at the last valid 35.501.
  EXPECT_EXT_NEAR(state.GpsLat, 35.6L, 1e-9L);
  EXPECT_EXT_NEAR(state.FixLat, 35.501L, 1e-9L);
  EXPECT_EQ(state.FixTime, At(36002));
  EXPECT_TRUE(state.NewFix);
  // The next valid fix spans the whole gap in one straight step.
  FixAt(36003, 35.502, 136.25);
  // 0.001 degree from 35.501 to 35.502 is 0.11113 km. Had the invalid 35.6 become the starting
  // point, the step would be 0.098 degree, almost 10.9 km.
  EXPECT_EXT_NEAR(state.StepDist, 0.1111329L, 5e-8L);
}

}  // namespace
}  // namespace ordax
