#include "replay/replay_app.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#ifdef ORDAX_REPLAY_MAP_PNG
#include <QImage>
#endif

#include "display/map_draw_list.h"
#include "engine/state_fields.h"
#include "replay/nmea_input.h"
#include "replay/replay_options.h"
#include "replay_test_util.h"
#include "support/extended_near.h"
#include "support/stream_tool.h"

namespace ordax {
namespace {

using testing::Gga;
using testing::Outcome;
using testing::Rmc;
using testing::RunWith;
using testing::WriteTemp;

Timestamp Local(int y, int mo, int d, int h, int mi, int s, int ms) {
  return EncodeDateTime({y, mo, d, h, mi, s, ms});
}

// Three fixes a second apart going north by 0.001 degrees a fix, 10:00:00 to
// 10:00:02 local at UTC+9 on 2024-05-18.
class ReplayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    nmea = WriteTemp("three_fixes.nmea", {Rmc("010000.000", lat0, lon0), Gga("010000.000", 120),
                                          Rmc("010001.000", lat0 + 0.001L, lon0),
                                          Rmc("010002.000", lat0 + 0.002L, lon0)});
  }
  Outcome WithActions(const std::vector<std::string>& actions,
                      std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--bias", "-540", "--date", "2024-05-18"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("--actions");
    args.push_back(WriteTemp("actions.txt", actions));
    args.push_back(nmea);
    return RunWith(args);
  }
  long double lat0 = 35.5L;
  long double lon0 = 136.25L;
  std::string nmea;
};

TEST_F(ReplayRun, PrintsEveryFieldInTableOrderThenCountsThenTheLog) {
  const Outcome r = RunWith({"--bias", "-540", "--date", "2024-05-18", nmea});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::istringstream lines(r.out);
  std::string line;
  for (const StateField& f : ScalarFields()) {
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line.substr(0, line.find('=')), f.Name);
  }
  for (const char* name :
       {"PathCount", "RecentPosCount", "MarkRingCount", "DayTrackCount", "RefCount"}) {
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line.substr(0, line.find('=')), name);
  }
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "--- log");
  EXPECT_FALSE(std::getline(lines, line)) << "the log is empty";

  EXPECT_EQ(r["TimeZoneBias"], "-540");
  EXPECT_EQ(r["GpsConnected"], "1");
  EXPECT_EQ(r["GpsHour"], "10");
  EXPECT_EQ(r["GpsSec"], "2");
  EXPECT_EQ(r["GpsAlt"], "120");
  EXPECT_EQ(r["DayTrackCount"], "2");
  EXPECT_EQ(r["RecentPosCount"], "2");
  EXPECT_EXT_NEAR(r.Number("TcTrip"), 2 * 0.1111329L, 1e-6L);
  EXPECT_EXT_NEAR(r.Number("FixTime"), Local(2024, 5, 18, 10, 0, 2, 0), 1e-9);
  EXPECT_NE(r["CurPosUrl"].find("+(2024/05/18 10:00:02)"), std::string::npos);
}

TEST_F(ReplayRun, ActionsRunBeforeTheFirstLineAtOrAfterThemWithTheClockAtTheirTime) {
  const Outcome r = WithActions({"10:00:01.000 map", "10:00:01.250 mark", "10:00:09 trip"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The map point at exactly the second fix's time is handled by that fix: f = 1.
  EXPECT_EXT_NEAR(r.Number("MapPressTime"), Local(2024, 5, 18, 10, 0, 1, 0), 1e-9);
  EXPECT_EXT_NEAR(r.Number("MapLat"), lat0 + 0.001L, 1e-9L);
  EXPECT_EXT_NEAR(r.Number("MapTripStack"), 0.1111329L, 1e-6L);
  // The mark a quarter of the way through the last step.
  EXPECT_EXT_NEAR(r.Number("MarkPressTime"), Local(2024, 5, 18, 10, 0, 1, 250), 1e-9);
  EXPECT_EXT_NEAR(r.Number("MarkLat"), lat0 + 0.00125L, 1e-9L);
  ASSERT_GE(r.log.size(), 4u);
  EXPECT_EQ(r.log[0], "<<MARK>>");
  EXPECT_EQ(r.log[2], "10:00:02");
  // Never reached: not run, and said so.
  EXPECT_EQ(r["TripRequest"], "0");
  EXPECT_NE(r.err.find("actions.txt:3: not run"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("10:00:09.000"), std::string::npos) << r.err;
}

TEST_F(ReplayRun, LatencyDelaysTheClockBehindEachFix) {
  const Outcome r = WithActions({"10:00:01.200 mark"}, {"--latency", "300"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EXT_NEAR(r.Number("FixTime"), Local(2024, 5, 18, 10, 0, 2, 300), 1e-9);
  // The clock read 10:00:01.300 at the second fix, so the mark went in before it,
  // 0.9 of the way from 10:00:00.300 to 10:00:01.300.
  EXPECT_EXT_NEAR(r.Number("MarkLat"), lat0 + 0.001L - 0.001L * 0.1L / 1.0L, 1e-9L);
}

TEST_F(ReplayRun, DirectionSimulateAndSetActOnTheState) {
  const Outcome r = WithActions({"09:59:00 set SsPhase=2", "09:59:00 set FiaRules=1",
                                 "10:00:01.500 dir N", "10:00:02 simulate on"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r["SsPhase"], "2");
  EXPECT_EQ(r["CountDir"], "0");
  EXPECT_EQ(r["CheckBoxTest"], "1");
  // First step counted up into the stage (and the TC trip under FIA); the
  // second was held; the last, simulated, went only to the totalisers.
  EXPECT_EXT_NEAR(r.Number("SsTrip"), 0.1111329L, 1e-6L);
  EXPECT_EXT_NEAR(r.Number("TcTrip"), 0.1111329L, 1e-6L);
  EXPECT_EXT_NEAR(r.Number("TotalTrip1"), 0.1111329L + 0.0025L, 1e-6L);
}

// The panels block printed at `time`, without its heading line.
std::string PanelsAt(const Outcome& r, const std::string& time) {
  const std::string head = "--- panels " + time + "\n";
  const std::size_t at = r.out.find(head);
  if (at == std::string::npos) return "<no block at " + time + ">";
  const std::size_t start = at + head.size();
  const std::size_t end = r.out.find("\n--- panels ", start);
  return r.out.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

const std::vector<std::string> kArmTenOClock = {"09:59:00 set SsStartHour=10",
                                                "09:59:00 set SsStartTime=36000",
                                                "09:59:00 set SsPhase=1", "09:59:30 page Stg"};

TEST_F(ReplayRun, TickRunsEveryFiftyMillisecondsAfterTheActionsAndBeforeTheLines) {
  std::vector<std::string> actions = kArmTenOClock;
  actions.insert(actions.end(), {"10:00:01.050 show", "10:00:01.051 show"});
  const Outcome r = WithActions(actions, {"--tick", "--panels"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The tick started the stage itself: the one at 10:00:00.000 ran before the
  // first fix, the one at .050 after it and after its GGA with the altitude.
  EXPECT_EQ(r["SsPhase"], "2");
  ASSERT_GE(r.log.size(), 2u);
  EXPECT_EQ(r.log[0], "<<SS STA>>");
  EXPECT_EQ(r.log[1], "10:00:00 (120.0m)");
  EXPECT_EQ(r["PathCount"], "3");  // the start's point, then one a fix
  // A show goes before the tick of its time: the second fix's header appears
  // between the two.
  const std::string before = PanelsAt(r, "10:00:01.050");
  const std::string after = PanelsAt(r, "10:00:01.051");
  EXPECT_NE(before.find("PanelClock1.Caption=00:00:00\n"), std::string::npos) << before;
  EXPECT_NE(before.find("PanelSStm.Caption=0.0 \n"), std::string::npos) << before;
  EXPECT_NE(after.find("PanelClock1.Caption=10:00:01\n"), std::string::npos) << after;
  EXPECT_NE(after.find("PanelSStm.Caption=0:01.0 \n"), std::string::npos) << after;
  EXPECT_NE(after.find("PanelClock1.Color=FFFF9D\nPanelClock1.Visible=1\n"), std::string::npos);
  EXPECT_NE(after.find("LabelGpsOkNg.Caption=available\nLabelGpsOkNg.Color=000000\n"),
            std::string::npos);
  EXPECT_NE(after.find("PanelSs.Caption=Start\nPanelSs.Color=FFFFFF\n"
                       "PanelSs.Background=FF0000\nPanelSs.Visible=0\n"),
            std::string::npos);
  EXPECT_EQ(after.find(".Background="), after.rfind(".Background="));  // PanelSs only
  // At the end: the last fix came after the last tick.
  const std::string end = PanelsAt(r, "10:00:02.000");
  EXPECT_NE(end.find("PanelClock1.Caption=10:00:01\n"), std::string::npos) << end;
  EXPECT_LT(r.out.find("--- panels 10:00:02.000"), r.out.find("GpsHour="));
}

TEST_F(ReplayRun, WithoutTickNothingStartsTheStageAndNoPanelsArePrinted) {
  std::vector<std::string> actions = kArmTenOClock;
  actions.push_back("10:00:01.050 show");
  const Outcome r = WithActions(actions);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r["SsPhase"], "1");
  EXPECT_TRUE(r.log.empty());
  EXPECT_EQ(r.out.find("--- panels"), std::string::npos);
}

TEST_F(ReplayRun, MapPngDrawsTheFinalMapOfPaintBoxSs) {
  const std::string png = testing::TestTempDir() + "map.png";
  const Outcome r = RunWith({"--bias", "-540", "--date", "2024-05-18", "--map-png", png, nmea});
  if (!kReplayHasMapPng) {
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--map-png: this ordax-replay was built without Qt"), std::string::npos)
        << r.err;
    return;
  }
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
#ifdef ORDAX_REPLAY_MAP_PNG
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(png), "PNG"));
  EXPECT_EQ(image.size(), QSize(345, 248));
  // The car at the centre pixel, the background in a corner.
  EXPECT_EQ(image.pixel(172, 172) & 0xFFFFFF, kMapBlack);
  EXPECT_EQ(image.pixel(340, 240) & 0xFFFFFF, kDefaultButtonFace);
#endif

  // A file that cannot be written: named on stderr, exit 1, the state still printed.
  const std::string nowhere = testing::TestTempDir() + "no/such/folder/map.png";
  const Outcome bad =
      RunWith({"--bias", "-540", "--date", "2024-05-18", "--map-png", nowhere, nmea});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find(nowhere + ": No such file or directory"), std::string::npos) << bad.err;
  EXPECT_EQ(bad["GpsSec"], "2");
}

TEST(Replay, DateMovesOnAtLocalMidnightForSentencesAndActions) {
  const std::string nmea = WriteTemp(
      "midnight.nmea", {Rmc("235959.000", 35.5L, 136.25L), Rmc("000001.000", 35.501L, 136.25L),
                        Rmc("000002.000", 35.502L, 136.25L)});
  const std::string actions = WriteTemp("midnight.txt", {"23:59:59.500 trip", "00:00:01.500 mark"});
  const Outcome r = RunWith({"--bias", "0", "--date", "2024-12-31", "--actions", actions, nmea});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EXT_NEAR(r.Number("FixTime"), Local(2025, 1, 1, 0, 0, 2, 0), 1e-9);
  EXPECT_EXT_NEAR(r.Number("TripPressTime"), Local(2024, 12, 31, 23, 59, 59, 500), 1e-9);
  EXPECT_EXT_NEAR(r.Number("MarkPressTime"), Local(2025, 1, 1, 0, 0, 1, 500), 1e-9);
  // The trip press a quarter into the 2 s step across midnight.
  EXPECT_EXT_NEAR(r.Number("Trip1"), 0.1111329L / 4, 1e-6L);
  EXPECT_EQ(r.err, "");
}

TEST(Replay, OnlyGnssLinesGoInAndTraceFollowsEachRmc) {
  // Comments, another talker, a line without "$" and a sentence that leaves the
  // clock alone; the second fix comes as $GNRMC.
  std::string gn = Rmc("010001.500", 35.501L, 136.25L);
  gn = testing::Sentence("GN" + gn.substr(3, gn.rfind('*') - 3));
  const std::string nmea =
      WriteTemp("mixed.nmea",
                {"# header", Rmc("010000.000", 35.5L, 136.25L), "$IIRMC,010001.000,A,3531.000,N",
                 "$GPGSV,3,1,12", "# comment", gn, "garbage", Gga("010001.500", 77)});
  const Outcome r = RunWith({"--bias", "-540", "--date", "2024-05-18", "--trace",
                             "GpsSec,GpsSecFrac,FixValid,GpsAlt", nmea});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find("GpsHour=")),
            "10:00:00.000 GpsSec=0 GpsSecFrac=0 FixValid=1 GpsAlt=0\n"
            "10:00:01.500 GpsSec=1 GpsSecFrac=0.5 FixValid=1 GpsAlt=0\n");
  EXPECT_EQ(r["GpsAlt"], "77");
  EXPECT_EQ(r["DayTrackCount"], "1") << "the first fix of 01:00:01";
  EXPECT_EXT_NEAR(r.Number("TcTrip"), 0.1111329L, 1e-6L);
  EXPECT_EQ(r.err, "");
}

// The replay cuts the file's bytes as the car's receive path cuts the
// receiver's: CR ends a line and LF is ignored, "$" starts one wherever it is.
TEST(Replay, CutsLinesAsTheCarDoes) {
  const std::vector<std::string> fixes = {Rmc("010000.000", 35.5L, 136.25L),
                                          Rmc("010001.000", 35.501L, 136.25L),
                                          Rmc("010002.000", 35.502L, 136.25L)};
  struct Case {
    const char* what;
    std::string eol;
    long double tcTrip;
    std::string err;
  } cases[] = {
      {"CR LF", "\r\n", 0.2222658L, ""},
      {"CR alone", "\r", 0.2222658L, ""},
      {"CR CR LF", "\r\r\n", 0.2222658L, ""},
      {"LF alone, which the car never completes", "\n", 0,
       ": 3 sentences end in LF without CR; the car ends a line at CR and takes none of them\n"},
  };
  for (const Case& c : cases) {
    const std::string nmea = WriteTemp("eol.nmea", fixes, c.eol);
    const Outcome r = RunWith({"--bias", "-540", "--date", "2024-05-18", nmea});
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
    EXPECT_EXT_NEAR(r.Number("TcTrip"), c.tcTrip, 1e-6L) << c.what;
    EXPECT_EQ(r.err, c.err.empty() ? "" : "ordax-replay: " + nmea + c.err) << c.what;
  }

  // A "$" starts a line even inside a comment, and the line it cuts short is
  // dropped; what follows the "$" is taken, as the car would take it.
  const std::string cut = fixes[1].substr(0, 30);
  const std::string nmea =
      WriteTemp("dollar.nmea", {fixes[0], "# the next fix: " + fixes[1], cut + fixes[2]});
  const Outcome r = RunWith({"--bias", "-540", "--date", "2024-05-18", nmea});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EXT_NEAR(r.Number("TcTrip"), 0.2222658L, 1e-6L);
  EXPECT_EQ(r["GpsSec"], "2");
}

TEST(Replay, LinesLongerThanAnySentenceAreDropped) {
  // An RMC stretched with empty fields to `length` characters, checksum and all.
  auto stretched = [](std::string_view utc, long double lat, std::size_t length) {
    const std::string rmc = Rmc(utc, lat, 136.25L);
    std::string body = rmc.substr(1, rmc.size() - 4);
    body.append(length - rmc.size(), ',');
    return testing::Sentence(body);
  };
  const std::size_t longest = LineReader::kMaxLine;
  const std::string nmea = WriteTemp(
      "long_lines.nmea",
      {Rmc("010000.000", 35.5L, 136.25L), stretched("010001.000", 35.501L, longest),
       stretched("010002.000", 35.502L, longest + 1), Rmc("010003.000", 35.503L, 136.25L)});
  const Outcome r = RunWith({"--bias", "-540", "--date", "2024-05-18", "--trace", "GpsSec", nmea});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find("GpsHour=")),
            "10:00:00.000 GpsSec=0\n10:00:01.000 GpsSec=1\n10:00:03.000 GpsSec=3\n");
}

// The NMEA file is read as the run goes: a pipe without end keeps the tool's
// memory flat while its trace lines come out. The pipe carries a line of 1 MB
// between sentences, and the tool is stopped after 100 of them.
TEST(Replay, StreamsEndlessInputInFlatMemory) {
  const std::string chunk =
      std::string(1 << 20, 'x') + "\n" + Rmc("010000.000", 35.5L, 136.25L) + "\r\n";
  const test::StreamRun r = test::StreamTool(
      ORDAX_REPLAY_TOOL,
      {"--bias", "-540", "--date", "2024-05-18", "--trace", "GpsSec", "/dev/stdin"},
      [&] { return std::string_view(chunk); },
      100 * std::string_view("10:00:00.000 GpsSec=0\n").size(), std::chrono::seconds(20));
  ASSERT_GE(r.Out.size(), 100 * std::string_view("10:00:00.000 GpsSec=0\n").size())
      << "no output while the input runs on";
  EXPECT_EQ(r.Out.substr(0, 22), "10:00:00.000 GpsSec=0\n");
  EXPECT_GE(r.In, 100u << 20);
  EXPECT_GT(r.MaxRssKb, 0);
  EXPECT_LT(r.MaxRssKb, 64 * 1024) << "after " << (r.In >> 20) << " MB of input";

  // A device without end and without a line end: nothing to run, memory flat.
  const test::StreamRun zero = test::StreamTool(ORDAX_REPLAY_TOOL, {"/dev/zero"}, nullptr, 1,
                                                std::chrono::milliseconds(500));
  EXPECT_FALSE(zero.Ended);
  EXPECT_GT(zero.MaxRssKb, 0);
  EXPECT_LT(zero.MaxRssKb, 64 * 1024);
}

TEST(Replay, DefaultsComeFromThePcClock) {
  const std::string nmea = WriteTemp("one.nmea", {Rmc("010000.000", 35.5L, 136.25L)});
  ManualClock pc(Local(2024, 5, 18, 23, 0, 0, 0), -540);
  const Outcome r = RunWith({nmea}, &pc);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r["TimeZoneBias"], "-540");
  EXPECT_EXT_NEAR(r.Number("FixTime"), Local(2024, 5, 18, 10, 0, 0, 0), 1e-9);
}

TEST(Replay, HelpGoesToStdout) {
  const Outcome r = RunWith({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("usage: ordax-replay", 0), 0u);
  EXPECT_NE(r.out.find("not carried out"), std::string::npos);
}

// Every fault is found before the first sentence: exit 2, a message, no output.
TEST(Replay, ErrorsExitTwoAndRunNothing) {
  const std::string nmea = WriteTemp("err.nmea", {Rmc("010000.000", 35.5L, 136.25L)});
  const std::string bad = WriteTemp("bad_actions.txt", {"10:00:00 mark", "10:00:01 set SsPhase=x"});
  const std::string dir = testing::TestTempDir();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "no NMEA file given"},
      {{nmea, nmea}, "more than one NMEA file"},
      {{"--bias"}, "--bias wants a value"},
      {{"--bias", "9h", nmea}, "--bias wants whole minutes"},
      {{"--bias", "1440", nmea}, "--bias wants whole minutes"},
      {{"--date", "2023-02-29", nmea}, "--date wants a date"},
      {{"--date=24-05-18", nmea}, "--date wants a date"},
      {{"--latency", "-1", nmea}, "--latency wants milliseconds"},
      {{"--trace", "GpsTime,Nope", nmea}, "--trace: unknown field \"Nope\""},
      {{"--trace", "", nmea}, "--trace: unknown field \"\""},
      {{"--frobnicate", nmea}, "unknown option --frobnicate"},
      {{nmea + ".missing"}, nmea + ".missing: cannot open"},
      {{dir}, dir + ": Is a directory"},
      {{"--data", dir + "nope", nmea}, dir + "nope: no such folder"},
      {{"--csv", nmea}, "--csv needs --data DIR"},
      {{"--panels", nmea}, "--panels needs --tick"},
      {{"--tick=1", nmea}, "--tick takes no value"},
      {{"--summary=yes", nmea}, "--summary takes no value"},
      {{"--state", nmea}, "--state goes with --summary"},
      {{"--map-png", "", nmea}, kReplayHasMapPng ? "--map-png wants a file name" : "without Qt"},
      {{"--actions", bad + ".missing", nmea}, bad + ".missing: cannot open"},
      {{"--actions", bad, nmea}, bad + ":2: bad value \"x\" for SsPhase"},
  };
  for (const Case& c : cases) {
    const Outcome r = RunWith(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace ordax
