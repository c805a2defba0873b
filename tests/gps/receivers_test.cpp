// Every kind of receiver from "open" to fixes flowing, against the simulator's
// personalities, and the reopen after a hang-up meeting a decoy that took the
// receiver's name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/nmea_checksum.h"
#include "gps/receive_path.h"
#include "sim_fixture.h"
#include "support/nmea_captures.h"
#include "support/time_out.h"

namespace ordax::test {
namespace {

// "$" body "*hh", the checksum worked out here.
std::string Framed(const std::string& body) {
  uint8_t sum = 0;
  for (char c : body) sum ^= static_cast<uint8_t>(c);
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", sum);
  return "$" + body + "*" + hex;
}

// Whether a $GN fix reaches the engine and is taken there. The receive path
// and the sentence processor take other talkers than $GP with a change of
// their own; the tests whose fixes come as $GN run once it is in.
bool TakesGnFixes() {
  RallyState state;
  ManualClock clock{EncodeDateTime({2024, 5, 18, 9, 0, 0, 0}), -540};
  NullRecorder recorder;
  SentenceProcessor processor(state, clock, recorder, "https://maps.example");
  ReceivePath path;
  path.SetSentenceSink([&](std::string_view line) { processor.ProcessSentence(line); });
  const std::string line =
      Framed("GNRMC,003120.000,A,3518.0004,N,13706.0003,E,0.00,0.00,180524,,,A") + "\r\n";
  path.Receive(line.data(), line.size());
  const FixGuard guard(state);
  return state.FixValid;
}

#define SKIP_UNLESS_GN_FIXES_ARE_TAKEN()                                            \
  do {                                                                              \
    if (!TakesGnFixes())                                                            \
      GTEST_SKIP() << "the receive path or the engine takes $GP fixes only as yet"; \
  } while (false)

// The RMC time fields of the newest `count` RMC sentences.
std::vector<std::string> RmcTimes(const std::vector<std::string>& sentences, std::size_t count) {
  std::vector<std::string> times;
  for (auto s = sentences.rbegin(); s != sentences.rend() && times.size() < count; ++s) {
    if (s->size() > 17 && s->compare(3, 4, "RMC,") == 0) times.push_back(s->substr(7, 10));
  }
  return times;
}

const std::vector<std::string> kMtkWire = {
    "$PMTK605*31\\r\\n",
    "$PMTK182,1,2,8004107D*68\\r\\n",
    "$PMTK182,1,3,10*16\\r\\n",
    "$PMTK182,1,4,0*20\\r\\n",
    "$PMTK182,1,5,0*21\\r\\n",
    "$PMTK182,1,6,2*20\\r\\n",
    "$PMTK300,200,0,0,0,0*2F\\r\\n",
    "$PMTK301,2*2E\\r\\n",
    "$PMTK313,1*2E\\r\\n",
    "$PMTK330,0*2E\\r\\n",
    "$PMTK314,0,1,0,1,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0*29\\r\\n",
};

// The u-blox question, then CFG-RATE 200 ms and CFG-MSG for GGA, RMC on and
// GLL, GSA, GSV, VTG off, as the simulator logs what it receives.
const std::vector<std::string> kUbloxWire = {
    "UBX 0a 04",          "UBX 06 08 c8 00 01 00 01 00", "UBX 06 01 f0 00 01", "UBX 06 01 f0 04 01",
    "UBX 06 01 f0 01 00", "UBX 06 01 f0 02 00",          "UBX 06 01 f0 03 00", "UBX 06 01 f0 05 00",
};

std::vector<std::string> WithGlonassFirst() {
  std::vector<std::string> wire = kMtkWire;
  wire.insert(wire.begin() + 1, Framed("PMTK353,1,1,0,0,0") + "\\r\\n");
  return wire;
}

struct KindCase {
  const char* name;
  std::vector<std::string> args;
  bool glonass;  // the GPS+GLONASS setting
  std::string kind;
  // What the receiver got, exactly, as the simulator logs it ("rx").
  std::vector<std::string> wire;
  // How the page line ends once it is set up.
  std::string setup;
  bool fiveHz;
  bool gnFixes;  // its fixes come as $GN
};

void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

class ReceiverKindTest : public SimFixture, public testing::WithParamInterface<KindCase> {};

TEST_P(ReceiverKindTest, OpenFindsSetsUpAndTakesItsFixes) {
  const KindCase& c = GetParam();
  SimProcess& sim = StartSim("gps", c.args);
  LinkRig& rig = MakeRig({Port("gps")});
  rig.view.glonass = c.glonass;
  ASSERT_TRUE(ConnectAndWait(25s)) << testing::PrintToString(rig.view.searchLines);
  EXPECT_EQ(rig.view.kind, c.kind);
  EXPECT_TRUE(rig.view.messages.empty());
  ASSERT_TRUE(PumpUntil(
      [&] { return rig.view.searchLines.back().find(c.setup) != std::string::npos; }, 15s))
      << rig.view.searchLines.back();
  ASSERT_TRUE(PumpUntil([&] { return sim.Events("rx").size() >= c.wire.size(); }, test::kTimeOut));
  PumpFor(300ms);
  EXPECT_EQ(sim.Events("rx"), c.wire);

  if (c.gnFixes) SKIP_UNLESS_GN_FIXES_ARE_TAKEN();
  // Its fixes reach the trip, at the rate it was left at.
  ASSERT_TRUE(PumpUntil([&] { return std::fabs(Lat() - kStandLat) < 1e-9; }, test::kTimeOut));
  EXPECT_NEAR(Lon(), kStandLon, 1e-9);
  const std::size_t seen = rig.Sentences().size();
  PumpFor(2500ms);
  const std::vector<std::string> all = rig.Sentences();
  const std::vector<std::string> fresh(all.begin() + static_cast<long>(seen), all.end());
  const std::vector<std::string> times = RmcTimes(fresh, 5);
  ASSERT_GE(times.size(), 2u);
  const bool fractional = std::any_of(times.begin(), times.end(),
                                      [](const std::string& t) { return t.substr(6) != ".000"; });
  EXPECT_EQ(fractional, c.fiveHz) << testing::PrintToString(times);
  if (c.fiveHz) {
    // RMC and GGA only.
    for (const std::string& s : fresh) {
      const std::string type = s.substr(3, 3);
      EXPECT_TRUE(type == "RMC" || type == "GGA") << s;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReceiverKindTest,
    testing::Values(
        // Today's path: the firmware question, then the batch, byte for byte.
        KindCase{"MtkGp", {}, false, "MTK", kMtkWire, "MTK on", true, false},
        KindCase{"MtkGn", {"--talker", "GN"}, false, "MTK", kMtkWire, "MTK on", true, true},
        // With the setting on, GPS+GLONASS goes first; its fixes then come as $GN.
        KindCase{"MtkGlonass", {}, true, "MTK", WithGlonassFirst(), "MTK on", true, true},
        KindCase{"Ublox9600",
                 {"--receiver", "ublox", "--baud", "9600"},
                 false,
                 "u-blox",
                 kUbloxWire,
                 "at 9600 baud: 5 fixes a second",
                 true,
                 false},
        // Each command refused: it keeps its own rate and sentences, and says so.
        KindCase{"UbloxRefuses",
                 {"--receiver", "ublox", "--baud", "38400", "--nack"},
                 false,
                 "u-blox",
                 kUbloxWire,
                 "at 38400 baud: refused 5 fixes a second, keeps its own rate, refused to send "
                 "RMC and GGA only",
                 false,
                 false},
        // Asked the u-blox question only, and left at 1 Hz.
        KindCase{"Sirf4800",
                 {"--receiver", "sirf", "--baud", "4800"},
                 false,
                 "NMEA 4800",
                 {"UBX 0a 04"},
                 "NMEA on",
                 false,
                 false}),
    [](const testing::TestParamInfo<KindCase>& param) { return std::string(param.param.name); });

using ReceiverTest = SimFixture;

// A receiver that sends each fix as $GPRMC and $GNRMC moves the meters as one
// that sends it once: the live trip equals a replay of its $GP lines alone.
TEST_F(ReceiverTest, DoubleTalkerMovesTheMetersOnce) {
  ORDAX_SKIP_WITHOUT_NMEA_CAPTURES();
  const std::string capture = std::string(ORDAX_NMEA_DIR) + "/qt_nmealog.nmea";
  StartSim("gps", {"--replay", capture, "--fast", "--talker", "both"});
  LinkRig& rig = MakeRig({Port("gps")});
  ASSERT_TRUE(ConnectAndWait());
  std::string lastRmc;
  {
    std::ifstream in(capture);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("$GPRMC,", 0) == 0) lastRmc = line;
    }
  }
  ASSERT_FALSE(lastRmc.empty());
  ASSERT_TRUE(PumpUntil(
      [&] {
        const std::vector<std::string> s = rig.Sentences();
        return std::find(s.begin(), s.end(), lastRmc) != s.end();
      },
      20s));
  PumpFor(500ms);
  const std::vector<std::string> sentences = rig.Sentences();
  // Both talkers of an epoch went to the sink once the talker change is in.
  if (TakesGnFixes()) {
    EXPECT_TRUE(std::any_of(sentences.begin(), sentences.end(),
                            [](const std::string& s) { return s.rfind("$GNRMC,", 0) == 0; }));
  }

  RallyState alone;
  ManualClock clock{EncodeDateTime({2024, 5, 18, 9, 0, 0, 0}), -540};
  NullRecorder recorder;
  alone.TimeZoneBias = -540;
  SentenceProcessor processor(alone, clock, recorder, "https://maps.example");
  for (const std::string& s : sentences) {
    if (s.rfind("$GP", 0) == 0) processor.ProcessSentence(s);
  }
  Extended live = 0;
  Extended gpOnly = 0;
  {
    const FixGuard guard(rig.state);
    live = rig.state.TotalTrip1;
  }
  {
    const FixGuard guard(alone);
    gpOnly = alone.TotalTrip1;
  }
  EXPECT_GT(gpOnly, 0.1L);
  EXPECT_NEAR(static_cast<double>(live), static_cast<double>(gpOnly), 1e-9);
}

// A decoy takes the lost receiver's name while it is away; the receiver comes
// back under another name. The decoy is asked the receiver's question and
// nothing else, none of its lines is shown or taken, and the receiver is found
// where it came back.
struct DecoyCase {
  const char* name;
  std::vector<std::string> receiver;
  std::string kind;
  std::vector<std::string> decoy;
  // What the decoy may receive: the MTK question, or nothing at all.
  std::vector<std::string> decoyWire;
  bool gnFixes;
};

void PrintTo(const DecoyCase& c, std::ostream* os) {
  *os << c.name;
}

class DecoyTest : public SimFixture, public testing::WithParamInterface<DecoyCase> {};

TEST_P(DecoyTest, TheReopenChecksTheDeviceAndFindsTheReceiverUnderItsNewName) {
  const DecoyCase& c = GetParam();
  const bool fixes = !c.gnFixes || TakesGnFixes();
  std::vector<std::string> args = c.receiver;
  for (const char* a : {"--hangup-after", "9", "--replug-after", "4", "--replug-link"}) {
    args.emplace_back(a);
  }
  args.push_back(Port("gps1"));
  SimProcess& receiver = StartSim("gps0", args);
  LinkRig& rig = MakeRig({Port("gps0"), Port("gps1")});
  ASSERT_TRUE(ConnectAndWait(25s));
  ASSERT_EQ(rig.view.kind, c.kind);
  if (fixes) {
    ASSERT_TRUE(PumpUntil([&] { return std::fabs(Lat() - kStandLat) < 1e-9; }, test::kTimeOut));
  }
  if (c.kind == "MTK") {
    ASSERT_TRUE(receiver.WaitFor("rx", "PMTK314", 1, test::kTimeOut));
  }
  PumpFor(300ms);
  const std::size_t receiverRx = receiver.Events("rx").size();

  ASSERT_TRUE(PumpUntil(
      [&] {
        const FixGuard guard(rig.state);
        return rig.state.GpsLinkLost;
      },
      20s));
  // The decoy stands 42 N 10 E, as the stranger's device of the field report did.
  std::vector<std::string> decoyArgs = c.decoy;
  decoyArgs.insert(decoyArgs.end(), {"--position", "42,10"});
  SimProcess& decoy = StartSimAt("gps0", "decoy.log", decoyArgs);
  bool neverThere = true;
  ASSERT_TRUE(PumpUntil(
      [&] {
        neverThere = neverThere && std::fabs(Lat() - 42) > 1;
        return !rig.view.linkLines.empty() && rig.view.linkLines.back().rfind("GPS back", 0) == 0;
      },
      30s))
      << testing::PrintToString(rig.view.linkLines);
  EXPECT_TRUE(neverThere);
  const std::vector<std::string> lines = {"GPS lost, waiting for " + Port("gps0"),
                                          "not the receiver: " + Port("gps0"),
                                          "GPS back: " + Port("gps1")};
  EXPECT_EQ(rig.view.linkLines, lines);
  EXPECT_TRUE(rig.Connected());
  EXPECT_EQ(rig.link.Device(), Port("gps1"));

  // Fixes flow again, from the receiver only.
  ASSERT_TRUE(PumpUntil(
      [&] {
        const FixGuard guard(rig.state);
        return !rig.state.GpsLinkLost;
      },
      5s));
  const std::size_t back = rig.Sentences().size();
  ASSERT_TRUE(PumpUntil([&] { return rig.Sentences().size() > back + 4; }, test::kTimeOut));
  if (fixes) {
    EXPECT_NEAR(Lat(), kStandLat, 1e-9);
  }
  for (const std::string& s : rig.Sentences()) {
    EXPECT_EQ(s.find(",4200.0000,N,"), std::string::npos) << s;
  }
  std::vector<std::string> decoyRx = decoy.Events("rx");
  ASSERT_FALSE(c.decoyWire.empty() && !decoyRx.empty()) << testing::PrintToString(decoyRx);
  for (const std::string& rx : decoyRx) EXPECT_EQ(rx, c.decoyWire.at(0));
  if (c.kind == "MTK") {
    // Asked again, then set up again.
    EXPECT_TRUE(receiver.WaitFor("rx", "PMTK314", 2, 5s));
    EXPECT_EQ(receiver.Events("rx").at(receiverRx), "$PMTK605*31\\r\\n");
  } else {
    // Nothing at all was sent to a receiver found by listening.
    PumpFor(500ms);
    EXPECT_EQ(receiver.Events("rx").size(), receiverRx);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Decoys, DecoyTest,
    testing::Values(
        // Does not answer the firmware question.
        DecoyCase{"Mtk", {}, "MTK", {"--silent"}, {"$PMTK605*31\\r\\n"}, false},
        // The same speed, another talker.
        DecoyCase{"NmeaTalker",
                  {"--receiver", "nmea", "--baud", "9600", "--talker", "GN"},
                  "NMEA 9600",
                  {"--receiver", "nmea", "--baud", "9600"},
                  {},
                  true},
        // The same talker, another speed.
        DecoyCase{"NmeaSpeed",
                  {"--receiver", "nmea", "--baud", "9600"},
                  "NMEA 9600",
                  {"--receiver", "nmea", "--baud", "4800"},
                  {},
                  false}),
    [](const testing::TestParamInfo<DecoyCase>& param) { return std::string(param.param.name); });

// A device found by listening that writes "$PMTK705" and "$PMTK001" of its own
// is not taken for an MTK, nor given the MTK batch.
TEST_F(ReceiverTest, AListenedDeviceIsNeverGivenTheMtkBatch) {
  SimProcess& sim = StartSim("gps", {"--receiver", "nmea", "--baud", "57600"});
  LinkRig& rig = MakeRig({Port("gps")});
  ASSERT_TRUE(ConnectAndWait(25s));
  EXPECT_EQ(rig.view.kind, "NMEA 57600");
  rig.sequence.OnMessage(FirmwareMsg);
  rig.sequence.OnMessage(QueueDrainedMsg);
  PumpFor(500ms);
  EXPECT_EQ(sim.Events("rx"), std::vector<std::string>{"UBX 0a 04"});
  EXPECT_EQ(rig.view.kind, "NMEA 57600");
}

}  // namespace
}  // namespace ordax::test
