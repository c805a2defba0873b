// Robustness of the sentence processor against whatever a serial line can
// deliver: random bytes, splices and truncations of real sentences, absurd
// numbers and field counts. Nothing may crash or trip a sanitizer, and the
// state's invariants must hold after every line. Seeds are fixed, so a failure
// repeats.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/requests.h"
#include "engine_fixture.h"
#include "support/nmea_captures.h"

namespace ordax {
namespace {

// Real $GPRMC and $GPGGA lines from captures of several receivers.
const std::vector<std::string>& RealSentences() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> out;
    for (const char* name :
         {"qt_nmealog", "genivi_munich", "tizen_replay_2009", "gpsd_gp-320fw-coldboot",
          "gpsd_nmea-fuzzy-cases", "gpsd_mtk-3301", "gpsbabel_nmea_ms", "genivi_geko_regensburg"}) {
      std::ifstream in(std::string(ORDAX_NMEA_DIR) + "/" + name + ".nmea", std::ios::binary);
      std::string line;
      int taken = 0;
      while (std::getline(in, line) && taken < 400) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("$GPRMC", 0) == 0 || line.rfind("$GPGGA", 0) == 0) {
          out.push_back(line);
          ++taken;
        }
      }
    }
    return out;
  }();
  return lines;
}

// Field values that have broken number readers and formatters elsewhere.
const std::vector<std::string>& NastyFields() {
  static const std::vector<std::string> fields = {
      "",
      "1e4000",
      "-1e4000",
      "1e5000",
      "1e-5000",
      "nan",
      "-inf",
      "inf",
      "-0",
      "-123456.789",
      "99999999999999999999999999",
      "-99999999999999999999999999",
      "0.0000000000000000000000000000000001",
      "+",
      "-",
      ".",
      "..",
      "1.2.3",
      "0x1F",
      " 12 ",
      "12abc",
      "235960.000",
      "999999.999",
      "-000001.5",
      "8960.0000",
      "18000.0000",
      "A",
      "V",
      "N",
      "S",
      "*",
      "*FF",
      "\xff\xfe",
      std::string(600, '9'),
  };
  return fields;
}

// `line` with a checksum that fits, so that the damage inside it reaches the
// processor rather than being dropped for the checksum. Lines that do not start
// with "$" are left as they are.
std::string WithRightChecksum(const std::string& line) {
  if (line.empty() || line[0] != '$') return line;
  std::string body = line.substr(1);
  const std::size_t star = body.rfind('*');
  if (star != std::string::npos) body.resize(star);
  return testing::Checksummed(body);
}

class FuzzTest : public testing::EngineTest {
 protected:
  FuzzTest() {
    state.TimeZoneBias = -540;
    state.GpsConnected = true;
  }

  // Feeds one line with the PC clock at `now` and checks the invariants.
  void Feed(const std::string& line, Timestamp now) {
    EngineTest::Feed(line, now);
    CheckInvariants(line);
  }

  void CheckInvariants(const std::string& line) {
    const RallyState& s = state;
    ASSERT_TRUE(s.CountDir >= -1 && s.CountDir <= 1) << line;
    ASSERT_TRUE(s.SsPhase >= 0 && s.SsPhase <= 2) << line;
    ASSERT_TRUE(s.ReccOn == 0 || s.ReccOn == 1) << line;
    ASSERT_TRUE(s.RecentPosIndex >= 0 && s.RecentPosIndex < RallyState::kRecentPosSize) << line;
    ASSERT_TRUE(s.RecentPosCount >= 0 && s.RecentPosCount <= RallyState::kRecentPosSize) << line;
    ASSERT_TRUE(s.PathCount >= 0 && s.PathCount <= PathBuffers::kSize) << line;
    ASSERT_TRUE(day.DayTrackCount >= 0 && day.DayTrackCount <= DayTrack::kSize) << line;
    ASSERT_TRUE(marks.MarkRingCount >= 0 && marks.MarkRingCount <= MarkRing::kSize) << line;
    ASSERT_LT(s.GpsHour, 24) << line;
    ASSERT_LT(s.GpsMin, 60) << line;
    ASSERT_TRUE(s.GpsSecFrac >= 0 && s.GpsSecFrac < 1) << line;
    ASSERT_EQ(s.GpsTime, static_cast<Extended>(s.GpsHour) * 3600 +
                             static_cast<Extended>(s.GpsMin) * 60 + s.GpsSec + s.GpsSecFrac)
        << line;
    // What a receiver on the road can give, whatever the line held.
    ASSERT_TRUE(std::fabs(s.GpsLat) <= 90 && std::fabs(s.GpsLon) <= 180) << line;
    ASSERT_TRUE(std::fabs(s.FixLat) <= 90 && std::fabs(s.FixLon) <= 180) << line;
    ASSERT_TRUE(s.GpsSpeed >= 0 && s.GpsSpeed <= 2000) << line;
    ASSERT_TRUE(s.GpsHeading >= 0 && s.GpsHeading <= 360) << line;
    ASSERT_LE(std::fabs(s.GpsAlt), 100000) << line;
  }

  // No log line made from a number grows long, whatever came in.
  void TearDown() override {
    for (const std::string& l : log.Lines()) EXPECT_LE(l.size(), 400u) << l.substr(0, 80);
  }

  // What the main thread does between sentences: buttons, the direction, the
  // stage phase and the Simulate switch, at random.
  void RandomCommands(std::mt19937_64& rng, Timestamp now) {
    const uint64_t r = rng();
    const Timestamp press = now + (static_cast<double>(rng() % 2001) - 1000) / 86400000;
    if (r % 7 == 0) RequestMark(FixGuard(state), press);
    if (r % 11 == 0) RequestMapPoint(FixGuard(state), press);
    if (r % 13 == 0) RequestTripReset(FixGuard(state), press);
    if (r % 17 == 0) RequestSsFinish(FixGuard(state), press);
    if (r % 19 == 0) RequestReccFinish(FixGuard(state), press);
    if (r % 23 == 0) state.CountDir = static_cast<Integer>(rng() % 3) - 1;
    if (r % 29 == 0) state.SsPhase = static_cast<Integer>(rng() % 3);
    if (r % 31 == 0) state.ReccOn = static_cast<Integer>(rng() % 2);
    if (r % 37 == 0) state.CheckBoxTest = !state.CheckBoxTest;
    if (r % 41 == 0) state.FiaRules = !state.FiaRules;
    if (r % 43 == 0) state.ClockSetRequest = true;
    if (r % 47 == 0) state.PathCount = 0;
  }

  // A PC clock that mostly runs forward but sometimes stands or jumps back.
  Timestamp NextNow(std::mt19937_64& rng) {
    const uint64_t r = rng() % 20;
    if (r == 0) {
      now_ -= static_cast<double>(rng() % 100000) / 86400000;
    } else if (r != 1) {
      now_ += static_cast<double>(rng() % 1500) / 86400000;
    }
    return now_;
  }

  Timestamp now_ = EncodeDate(2024, 5, 18) + 0.4;
};

TEST_F(FuzzTest, RandomBytesWithAndWithoutASentenceName) {
  std::mt19937_64 rng(20240518);
  const std::string alphabet = "0123456789.,-+*$AVNSEWe\r\t \x01\x7f\x80\xff";
  const char* const prefixes[] = {"$GPRMC", "$GPGGA", "$GPRMC,", "$GPGGA,", "$GP", ""};
  for (int i = 0; i < 30000; ++i) {
    std::string line = prefixes[rng() % 6];
    const std::size_t len = rng() % 160;
    for (std::size_t k = 0; k < len; ++k) {
      // Half from a sentence-like alphabet, half any byte including NUL.
      line.push_back(rng() % 2 ? alphabet[rng() % alphabet.size()]
                               : static_cast<char>(rng() % 256));
    }
    if (rng() % 2) line = WithRightChecksum(line);
    RandomCommands(rng, now_);
    Feed(line, NextNow(rng));
    if (HasFatalFailure()) return;
  }
}

TEST_F(FuzzTest, SplicesAndFieldSwapsOfRealSentences) {
  ORDAX_SKIP_WITHOUT_NMEA_CAPTURES();
  const auto& real = RealSentences();
  ASSERT_GT(real.size(), 1000u);
  std::mt19937_64 rng(7);
  for (int i = 0; i < 30000; ++i) {
    const std::string& a = real[rng() % real.size()];
    const std::string& b = real[rng() % real.size()];
    std::string line;
    switch (rng() % 4) {
      case 0:  // the head of one sentence on the tail of another
        line = a.substr(0, rng() % (a.size() + 1)) + b.substr(rng() % (b.size() + 1));
        break;
      case 1: {  // one field replaced by a nasty value
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (;;) {
          const std::size_t c = a.find(',', start);
          fields.push_back(a.substr(start, c == std::string::npos ? c : c - start));
          if (c == std::string::npos) break;
          start = c + 1;
        }
        fields[1 + rng() % (fields.size() - 1)] = NastyFields()[rng() % NastyFields().size()];
        for (std::size_t k = 0; k < fields.size(); ++k) line += (k ? "," : "") + fields[k];
        break;
      }
      case 2:  // a sentence cut short, a second one glued on
        line = a.substr(0, rng() % (a.size() + 1)) + b;
        break;
      default:  // unchanged, so that real fixes keep moving the meters
        line = a;
        break;
    }
    if (line != a && rng() % 2) line = WithRightChecksum(line);
    RandomCommands(rng, now_);
    Feed(line, NextNow(rng));
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(state.TotalTrip1, 0);
}

TEST_F(FuzzTest, EveryTruncationOfRealSentencesWithEventsPending) {
  ORDAX_SKIP_WITHOUT_NMEA_CAPTURES();
  const auto& real = RealSentences();
  std::mt19937_64 rng(99);
  for (std::size_t i = 0; i < real.size(); i += 7) {
    const std::string& line = real[i];
    for (std::size_t len = 0; len <= line.size(); ++len) {
      RandomCommands(rng, now_);
      Feed(line.substr(0, len), NextNow(rng));
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(FuzzTest, AbsurdNumbersInEveryFieldOfBothSentences) {
  const std::string rmc[] = {"$GPRMC", "123519.200", "A",      "4807.038", "N", "01131.000", "E",
                             "22.4",   "84.4",       "230394", "003.1",    "W", "A*6A"};
  const std::string gga[] = {"$GPGGA", "123519.200", "4807.038", "N",   "01131.000",
                             "E",      "1",          "08",       "0.9", "545.4",
                             "M",      "46.9",       "M",        "",    "*47"};
  std::mt19937_64 rng(3);
  for (const std::string& nasty : NastyFields()) {
    for (int sentence = 0; sentence < 2; ++sentence) {
      const std::size_t n = sentence == 0 ? std::size(rmc) : std::size(gga);
      for (std::size_t field = 1; field < n; ++field) {
        std::string line;
        for (std::size_t k = 0; k < n; ++k) {
          if (k) line += ',';
          line += k == field ? nasty : (sentence == 0 ? rmc[k] : gga[k]);
        }
        RandomCommands(rng, now_);
        Feed(WithRightChecksum(line), NextNow(rng));
        if (HasFatalFailure()) return;
        // A sane fix after each, so the next garbage meets moving meters.
        Feed(testing::Checksummed("GPRMC,123520.000,A,4807.040,N,01131.002,E,22.4,84.4,230394,,,A"),
             NextNow(rng));
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST_F(FuzzTest, VeryManyCommasAndFieldCountsAroundEveryLimit) {
  std::mt19937_64 rng(11);
  for (const char* name : {"$GPRMC", "$GPGGA"}) {
    for (std::size_t commas :
         {0u, 1u, 10u, 11u, 12u, 13u, 14u, 46u, 47u, 48u, 49u, 100u, 100000u}) {
      for (const char* filler : {"", "1", "A", "-1e4000"}) {
        std::string line = name;
        for (std::size_t k = 0; k < commas; ++k) {
          line += ',';
          line += filler;
        }
        RandomCommands(rng, now_);
        Feed(line, NextNow(rng));
        if (HasFatalFailure()) return;
      }
    }
  }
}

// The recording buffers stop at their sizes, with a stage and a recce both
// sampling and marks going into the ring at every fix.
TEST_F(FuzzTest, RecordingBuffersStopWhenFull) {
  struct Start {
    Integer pathCount, dayTrackCount, markCount;
  } starts[] = {
      {PathBuffers::kSize - 2, DayTrack::kSize - 2, MarkRing::kSize - 2},
      {PathBuffers::kSize, DayTrack::kSize, MarkRing::kSize},
  };
  std::mt19937_64 rng(5);
  for (const Start& st : starts) {
    state.PathCount = st.pathCount;
    day.DayTrackCount = st.dayTrackCount;
    marks.MarkRingCount = st.markCount;
    state.SsPhase = 2;
    state.ReccOn = 1;
    for (int i = 0; i < 20; ++i) {
      RequestMark(FixGuard(state), now_);
      if (i == 10) RequestSsFinish(FixGuard(state), now_);
      Feed(testing::Checksummed(
               Format("GPRMC,0100%.2d.000,A,3518.%.4d,N,13706.0000,E,40.0,10.0,180524,,,A", 10 + i,
                      100 * i)),
           NextNow(rng));
      if (HasFatalFailure()) return;
    }
    EXPECT_EQ(state.PathCount, PathBuffers::kSize);
    EXPECT_EQ(day.DayTrackCount, DayTrack::kSize);
    EXPECT_EQ(marks.MarkRingCount, MarkRing::kSize);
  }
}

}  // namespace
}  // namespace ordax
