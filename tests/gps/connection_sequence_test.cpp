// The connection sequence in a Qt event loop against simulated receivers.
#include "gps/connection_sequence.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <fstream>

#include "engine/line_assembler.h"
#include "gps/command_frame.h"
#include "platform/port_list.h"
#include "refused_port.h"
#include "sim_fixture.h"
#include "support/nmea_captures.h"
#include "support/time_out.h"

namespace ordax::test {
namespace {

using ConnectionTest = SimFixture;

// The checksum of a received frame "$body*hh\r\n", worked out here.
bool FramedWithChecksum(const std::string& logged) {
  const std::size_t star = logged.rfind('*');
  if (logged.empty() || logged[0] != '$' || star == std::string::npos) return false;
  if (logged.substr(star + 3) != "\\r\\n") return false;
  uint8_t sum = 0;
  for (std::size_t k = 1; k < star; ++k) sum ^= static_cast<uint8_t>(logged[k]);
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", sum);
  return logged.substr(star + 1, 2) == hex;
}

std::string BodyOf(const std::string& logged) {
  return logged.substr(1, logged.rfind('*') - 1);
}

// The texts the receiver and the user must see, written out here rather than
// taken from the code under test, so that a typo there fails.
const std::string kFailureMessage =
    "GPSとの接続に失敗しました。\nGPSの電源、USBケーブル接続を確認してください。\n"
    "あるいは、GPSの電源を入れ直してください。";
const std::vector<std::string> kSetupBodies = {
    "PMTK182,1,2,8004107D",
    "PMTK182,1,3,10",
    "PMTK182,1,4,0",
    "PMTK182,1,5,0",
    "PMTK182,1,6,2",
    "PMTK300,200,0,0,0,0",
    "PMTK301,2",
    "PMTK313,1",
    "PMTK330,0",
    "PMTK314,0,1,0,1,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0",
};

// The 50 ms display refresh, counting its ticks, and their count when the
// sequence's settle wait ended.
struct RefreshTicker {
  explicit RefreshTicker(const QTimer& settle) {
    timer.callOnTimeout([this] { ++ticks; });
    timer.start(50ms);
    QObject::connect(&settle, &QTimer::timeout, [this] { ticksAtSettle = ticks; });
  }
  QTimer timer;
  int ticks = 0;
  int ticksAtSettle = -1;
};

TEST_F(ConnectionTest, FirstQueryWaitsForTheLineWhileTheRefreshRuns) {
  SimProcess& sim = StartSim("gps");
  LinkRig& rig = MakeRig({Port("gps")});
  RefreshTicker refresh(rig.sequence.SettleTimer());
  rig.sequence.ButtonGpsClick();
  // The port is open; the query and its time-out wait until the line settles.
  EXPECT_TRUE(rig.link.IsOpen());
  EXPECT_TRUE(rig.sequence.SettleTimer().isActive());
  EXPECT_FALSE(rig.sequence.TimerComm().isActive());
  ASSERT_TRUE(PumpUntil([&] { return rig.Connected(); }, 15s));
  EXPECT_GE(refresh.ticksAtSettle, 1);
  EXPECT_EQ(sim.Events("rx").at(0), "$PMTK605*31\\r\\n");
  EXPECT_EQ(rig.opens, std::vector<std::string>{Port("gps")});
}

TEST_F(ConnectionTest, ProbeTriesTheHighestPortFirstEachTwiceAndTakesTheFirstThatAnswers) {
  SimProcess& answering = StartSim("gps1");
  SimProcess& silent = StartSim("gps2", {"--silent"});
  LinkRig& rig = MakeRig({Port("gps1"), Port("gps2"), Port("gps3")});  // gps3 does not exist

  rig.sequence.ButtonGpsClick();
  EXPECT_FALSE(rig.view.gpsEnabled);
  EXPECT_FALSE(rig.view.dataPathEnabled);
  ASSERT_TRUE(PumpUntil([&] { return rig.Connected(); }, 15s));

  const std::vector<std::string> opens = {Port("gps3") + " (failed)", Port("gps3") + " (failed)",
                                          Port("gps2"), Port("gps2"), Port("gps1")};
  EXPECT_EQ(rig.opens, opens);
  EXPECT_EQ(silent.Events("rx"), std::vector<std::string>(2, "$PMTK605*31\\r\\n"));
  EXPECT_EQ(answering.Events("rx").at(0), "$PMTK605*31\\r\\n");
  EXPECT_EQ(rig.view.caption, "close");
  EXPECT_TRUE(rig.view.gpsEnabled);
  EXPECT_FALSE(rig.view.dataPathEnabled);
  EXPECT_TRUE(rig.view.messages.empty());
  EXPECT_FALSE(rig.sequence.TimerComm().isActive());
}

TEST_F(ConnectionTest, HigherAnsweringPortIsTakenAndTheLowerOneNeverOpened) {
  SimProcess& low = StartSim("gps3");
  StartSim("gps7");
  LinkRig& rig = MakeRig({Port("gps3"), Port("gps7")});
  ASSERT_TRUE(ConnectAndWait());
  EXPECT_EQ(rig.opens, std::vector<std::string>{Port("gps7")});
  PumpFor(200ms);
  EXPECT_TRUE(low.Events("peer-open").empty());
}

TEST_F(ConnectionTest, NoAnsweringPortShowsTheFailureMessageAndLeavesTheLinkClosed) {
  // Nothing behind the port: no MTK reply, and nothing to listen to either.
  StartSim("gps1", {"--mute"});
  LinkRig& rig = MakeRig({Port("gps1"), Port("gps2")});  // gps2 does not exist
  EXPECT_FALSE(ConnectAndWait(20s));
  // The MTK question twice on each port, then listening at each speed; a port
  // that did not open is not tried again at its other speeds.
  std::vector<std::string> opens = {Port("gps2") + " (failed)", Port("gps2") + " (failed)",
                                    Port("gps1"), Port("gps1"), Port("gps2") + " (failed)"};
  opens.insert(opens.end(), 5, Port("gps1"));
  EXPECT_EQ(rig.opens, opens);
  EXPECT_EQ(rig.view.messages, std::vector<std::string>{kFailureMessage});
  EXPECT_EQ(rig.view.caption, "open");
  EXPECT_TRUE(rig.view.gpsEnabled);
  EXPECT_TRUE(rig.view.dataPathEnabled);
  EXPECT_FALSE(rig.link.IsOpen());
  EXPECT_TRUE(rig.link.PortList().empty());
  EXPECT_EQ(rig.view.kind, "");
  // The page said how far it was at every step, and how it ended.
  const std::vector<std::string>& lines = rig.view.searchLines;
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "asking " + Port("gps2") + " for an MTK firmware (1/14)");
  EXPECT_EQ(lines[3], "asking " + Port("gps1") + " for an MTK firmware (4/14)");
  EXPECT_EQ(lines[4], "listening on " + Port("gps2") + " at 115200 baud (5/14)");
  EXPECT_EQ(lines[10], "listening on " + Port("gps1") + " at 9600 baud (11/14)");
  EXPECT_EQ(lines[13], "listening on " + Port("gps1") + " at 4800 baud (14/14)");
  EXPECT_EQ(lines[14], "no receiver found");
}

TEST_F(ConnectionTest, APortTheUserMayNotOpenIsSaidOnTheLineAndInTheMessage) {
  const RefusedPort port(dir_.Path(), "ttyUSB0");
  ASSERT_TRUE(port.Refused());
  LinkRig& rig = MakeRig({port.Path()});
  EXPECT_FALSE(ConnectAndWait(20s));
  ASSERT_FALSE(rig.view.searchLines.empty());
  EXPECT_EQ(rig.view.searchLines.back(), "cannot open " + port.Path() + ": Permission denied");
  EXPECT_EQ(rig.view.messages,
            std::vector<std::string>{kFailureMessage + "\n\ncannot open " + port.Path() +
                                     ": Permission denied\n" + kDialoutAdvice});
  EXPECT_TRUE(rig.view.gpsEnabled);
  EXPECT_FALSE(rig.link.IsOpen());
}

TEST_F(ConnectionTest, NoPortAtAllShowsTheFailureMessageAtOnce) {
  LinkRig& rig = MakeRig(std::vector<std::string>{});
  rig.sequence.ButtonGpsClick();
  EXPECT_EQ(rig.view.messages, std::vector<std::string>{kFailureMessage});
  EXPECT_TRUE(rig.view.gpsEnabled);
  EXPECT_TRUE(rig.view.dataPathEnabled);
  EXPECT_FALSE(rig.sequence.TimerComm().isActive());
}

TEST_F(ConnectionTest, SetupBatchGoesOutInOrderFramedOneCommandInFlight) {
  // Slow acknowledgements would let a second command overtake if two were in flight.
  SimProcess& sim = StartSim("gps", {"--ack-delay", "40"});
  LinkRig& rig = MakeRig({Port("gps")});
  ASSERT_TRUE(ConnectAndWait());
  ASSERT_TRUE(sim.WaitFor("tx", "PMTK001,314,3", 1, test::kTimeOut))
      << testing::PrintToString(sim.Log());

  const std::vector<std::string> rx = sim.Events("rx");
  ASSERT_EQ(rx.size(), 11u);
  EXPECT_EQ(rx[0], "$PMTK605*31\\r\\n");
  EXPECT_EQ(rx[1], "$PMTK182,1,2,8004107D*68\\r\\n");
  EXPECT_EQ(rx[10], "$PMTK314,0,1,0,1,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0*29\\r\\n");
  for (std::size_t k = 1; k < rx.size(); ++k) {
    EXPECT_TRUE(FramedWithChecksum(rx[k])) << rx[k];
    EXPECT_EQ(BodyOf(rx[k]), kSetupBodies[k - 1]);
  }
  // In the log every command is answered before the next one arrives.
  std::vector<std::string> order;
  for (const std::string& line : sim.Log()) {
    if (line.find(" rx ") != std::string::npos) order.push_back("rx");
    if (line.find(" tx ") != std::string::npos) order.push_back("tx");
  }
  ASSERT_EQ(order.size(), 22u);
  for (std::size_t k = 0; k < order.size(); ++k) EXPECT_EQ(order[k], k % 2 ? "tx" : "rx") << k;
  EXPECT_TRUE(rig.sequence.SetupSteps().empty());

  // Configured: RMC and GGA only, five a second, with fractional seconds.
  const std::size_t seen = rig.Sentences().size();
  ASSERT_TRUE(PumpUntil([&] { return rig.Sentences().size() >= seen + 20; }, test::kTimeOut));
  const std::vector<std::string> s = rig.Sentences();
  bool fractional = false;
  for (std::size_t k = s.size() - 10; k < s.size(); ++k) {
    EXPECT_TRUE(s[k].rfind("$GPRMC,", 0) == 0 || s[k].rfind("$GPGGA,", 0) == 0) << s[k];
    if (s[k].compare(13, 4, ".000") != 0) fractional = true;
  }
  EXPECT_TRUE(fractional);
}

TEST_F(ConnectionTest, CloseWhileSentencesArriveDispatchesNothingMoreAndClosesAfter100Ms) {
  SimProcess& sim = StartSim("gps");
  LinkRig& rig = MakeRig({Port("gps")});
  ASSERT_TRUE(ConnectAndWait());
  ASSERT_TRUE(sim.WaitFor("tx", "PMTK001,314,3", 1, test::kTimeOut));
  const int flowing = rig.sentenceCount;
  ASSERT_TRUE(PumpUntil([&] { return rig.sentenceCount > flowing + 5; }, test::kTimeOut));

  RefreshTicker refresh(rig.sequence.SettleTimer());
  const auto click = std::chrono::steady_clock::now();
  rig.sequence.ButtonGpsClick();
  // Paused and disconnected at once; the port closes after the wait, while the
  // refresh goes on.
  EXPECT_FALSE(rig.Connected());
  EXPECT_TRUE(rig.link.RxPause());
  EXPECT_TRUE(rig.link.IsOpen());
  ASSERT_TRUE(PumpUntil([&] { return !rig.link.IsOpen(); }, 5s));
  EXPECT_GE(std::chrono::steady_clock::now() - click, ConnectionSequence::kSettleTime);
  EXPECT_GE(refresh.ticksAtSettle, 1);
  const int atClose = rig.sentenceCount;
  EXPECT_FALSE(rig.Connected());
  EXPECT_FALSE(rig.dispatchedWhilePaused);
  EXPECT_EQ(rig.view.caption, "open");
  EXPECT_TRUE(rig.view.dataPathEnabled);
  PumpFor(500ms);
  EXPECT_EQ(rig.sentenceCount, atClose);
  EXPECT_TRUE(sim.WaitFor("peer-closed", "", 1, 5s));
}

// A fault mode of the receiver and what the program must end up with.
struct FaultCase {
  const char* name;
  std::vector<std::string> args;
  // What it is connected as: "MTK" after the firmware reply, "NMEA 115200"
  // when only listening found it, "" when it is not connected.
  std::string kind;
  bool sentencesFlow;
  // Whether the engine takes the sentences that flow: not with wrong checksums.
  bool fixesTaken;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class FaultModeTest : public SimFixture, public testing::WithParamInterface<FaultCase> {};

TEST_P(FaultModeTest, ProgramKeepsRunningWithTheRightState) {
  const FaultCase& c = GetParam();
  SimProcess& sim = StartSim("gps", c.args);
  LinkRig& rig = MakeRig({Port("gps")});
  const bool connects = !c.kind.empty();
  EXPECT_EQ(ConnectAndWait(20s), connects);
  EXPECT_EQ(rig.view.kind, c.kind);
  if (c.kind == "MTK") {
    // Acknowledged or not, every command of the batch goes out.
    EXPECT_TRUE(sim.WaitFor("rx", "PMTK314", 1, test::kTimeOut));
    EXPECT_TRUE(PumpUntil([&] { return rig.sequence.SetupSteps().empty(); }, 5s));
  } else if (connects) {
    // Found by listening: it is asked whether it is a u-blox and given no MTK batch.
    EXPECT_TRUE(rig.sequence.SetupSteps().empty());
    PumpFor(300ms);
    EXPECT_EQ(sim.Events("rx").back(), "UBX 0a 04");
    for (const std::string& rx : sim.Events("rx")) EXPECT_EQ(rx.find("PMTK314"), std::string::npos);
  }
  if (connects) {
    EXPECT_EQ(rig.view.caption, "close");
    EXPECT_TRUE(rig.view.messages.empty());
    const int now = rig.sentenceCount;
    EXPECT_TRUE(PumpUntil([&] { return rig.sentenceCount > now + 4; }, test::kTimeOut));
  } else {
    EXPECT_EQ(rig.view.messages, std::vector<std::string>{kFailureMessage});
    EXPECT_EQ(rig.view.caption, "open");
    EXPECT_TRUE(rig.view.gpsEnabled);
    EXPECT_TRUE(rig.view.dataPathEnabled);
    EXPECT_FALSE(rig.link.IsOpen());
  }
  if (c.sentencesFlow) {
    EXPECT_FALSE(rig.link.GpsLines().Lines().empty());
    if (c.fixesTaken) {
      EXPECT_NEAR(Lat(), kStandLat, 1e-9);
      EXPECT_NEAR(Lon(), kStandLon, 1e-9);
    } else {
      EXPECT_GT(rig.sentenceCount, 0);
      EXPECT_EQ(Lat(), 0);
      EXPECT_EQ(Lon(), 0);
    }
  } else {
    EXPECT_EQ(rig.sentenceCount, 0);
    EXPECT_TRUE(rig.link.GpsLines().Lines().empty());
  }
  for (const std::string& s : rig.Sentences()) {
    EXPECT_LE(s.size(), LineAssembler::kRxLineSize);
    EXPECT_EQ(s.find("GPTXT"), std::string::npos);
    EXPECT_EQ(s.rfind("$GP", 0), 0u);
  }
  if (connects) {
    rig.sequence.ButtonGpsClick();
    EXPECT_TRUE(PumpUntil([&] { return !rig.link.IsOpen(); }, 5s));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultModeTest,
    testing::Values(
        // Never answers the query: tried twice, then found by listening.
        FaultCase{"Silent", {"--silent"}, "NMEA 115200", true, true},
        // Every checksum is wrong: the firmware reply does not count, listening
        // hears no whole line, and the sentences are shown in the raw list while
        // the MTK question is asked but never reach the trip.
        FaultCase{"BadChecksum", {"--bad-checksum"}, "", true, false},
        // Replies must be upper-case hex; sentences may be either, so listening
        // takes it.
        FaultCase{"LowercaseHex", {"--lowercase-hex"}, "NMEA 115200", true, true},
        // A refused command moves the batch on like an accepted one.
        FaultCase{"Nack", {"--nack"}, "MTK", true, true},
        FaultCase{"Noise", {"--noise", "--seed", "7"}, "MTK", true, true},
        // Without CR no line ever completes, the firmware reply neither.
        FaultCase{"LfOnly", {"--lf-only"}, "", false, false},
        // Sent before the firmware reply and now and then between epochs.
        FaultCase{"LongLine", {"--long-line"}, "MTK", true, true}),
    [](const testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

bool LinkLost(LinkRig& rig) {
  const FixGuard guard(rig.state);
  return rig.state.GpsLinkLost;
}

TEST_F(ConnectionTest, UnpluggedReceiverIsReopenedWithTheSetupTwentyTimesInARow) {
  constexpr int kUnplugs = 20;
  // Away for 0.1 s each time, and unplugged again 0.9 s after each return;
  // connected after its first return.
  SimProcess& sim = StartSim("gps", {"--hangup-after", "0.9", "--hangup-count",
                                     std::to_string(kUnplugs + 1), "--replug-after", "0.1"});
  LinkRig& rig = MakeRig({Port("gps")});
  ASSERT_TRUE(sim.WaitFor("replug", "", 1, test::kTimeOut));
  ASSERT_TRUE(ConnectAndWait());
  bool alwaysConnected = true;
  for (int k = 1; k <= kUnplugs; ++k) {
    SCOPED_TRACE("unplug " + std::to_string(k));
    ASSERT_TRUE(PumpUntil([&] { return LinkLost(rig); }, 5s));
    EXPECT_FALSE(rig.link.IsOpen());
    EXPECT_EQ(rig.view.caption, "close");
    alwaysConnected = alwaysConnected && rig.Connected();
    ASSERT_TRUE(PumpUntil([&] { return !LinkLost(rig); }, 5s));
    EXPECT_TRUE(rig.link.IsOpen());
    // The whole setup reached the receiver that came back, and it sends again.
    ASSERT_TRUE(sim.WaitFor("rx", "PMTK314", static_cast<std::size_t>(k) + 1, 5s));
    const int before = rig.sentenceCount;
    ASSERT_TRUE(PumpUntil([&] { return rig.sentenceCount > before; }, 5s));
  }
  EXPECT_TRUE(alwaysConnected);
  EXPECT_EQ(rig.opens, std::vector<std::string>(kUnplugs + 1, Port("gps")));
  std::vector<std::string> lines;
  for (int k = 0; k < kUnplugs; ++k) {
    lines.push_back("GPS lost, waiting for " + Port("gps"));
    lines.push_back("GPS back: " + Port("gps"));
  }
  EXPECT_EQ(rig.view.linkLines, lines);
  EXPECT_TRUE(rig.view.messages.empty());
  EXPECT_EQ(sim.Events("hangup").size(), static_cast<std::size_t>(kUnplugs + 1));
  int fiveHz = 0;
  for (const std::string& rx : sim.Events("rx"))
    fiveHz += rx.find("PMTK300,200,") != std::string::npos;
  EXPECT_EQ(fiveHz, kUnplugs + 1);
}

TEST_F(ConnectionTest, CloseWhileWaitingForTheReceiverEndsTheWait) {
  SimProcess& sim = StartSim("gps", {"--hangup-after", "1.5", "--replug-after", "1"});
  LinkRig& rig = MakeRig({Port("gps")});
  ASSERT_TRUE(ConnectAndWait());
  ASSERT_TRUE(PumpUntil([&] { return LinkLost(rig); }, test::kTimeOut));

  rig.sequence.ButtonGpsClick();
  ASSERT_TRUE(PumpUntil([&] { return rig.view.caption == "open"; }, 5s));
  EXPECT_FALSE(rig.Connected());
  EXPECT_FALSE(LinkLost(rig));
  EXPECT_TRUE(rig.view.dataPathEnabled);
  // Back, and not reopened by itself.
  ASSERT_TRUE(sim.WaitFor("replug", "", 1, test::kTimeOut));
  PumpFor(1200ms);
  EXPECT_FALSE(rig.link.IsOpen());
  EXPECT_EQ(rig.opens.size(), 1u);

  const int before = rig.sentenceCount;
  ASSERT_TRUE(ConnectAndWait());
  EXPECT_TRUE(PumpUntil([&] { return rig.sentenceCount > before; }, test::kTimeOut));
  EXPECT_TRUE(
      sim.WaitFor("rx", "PMTK314", 2, test::kTimeOut));  // configured again after the replug
}

TEST_F(ConnectionTest, SynthesisedDriveReachesTheEngine) {
  StartSim("gps", {"--drive", "--date", "2024-05-18", "--start", "00:30:00"});
  LinkRig& rig = MakeRig({Port("gps")});
  ASSERT_TRUE(ConnectAndWait());
  ASSERT_TRUE(PumpUntil([&] { return rig.sentenceCount > 10; }, test::kTimeOut));
  // The drive starts near 35.3 N 137.1 E, standing; UTC 00:30 is 09:30 at UTC+9.
  EXPECT_NEAR(Lat(), 35.3, 0.1);
  EXPECT_NEAR(Lon(), 137.1, 0.1);
  const FixGuard guard(rig.state);
  EXPECT_TRUE(rig.state.FixValid);
  EXPECT_EQ(rig.state.GpsHour, 9);
  EXPECT_EQ(rig.state.GpsMin, 30);
}

TEST_F(ConnectionTest, ReplayedCaptureReachesTheEngineInOrder) {
  ORDAX_SKIP_WITHOUT_NMEA_CAPTURES();
  const std::string capture = std::string(ORDAX_NMEA_DIR) + "/qt_nmealog.nmea";
  std::vector<std::string> rmc;
  {
    std::ifstream in(capture);
    ASSERT_TRUE(in) << capture;
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("$GPRMC,", 0) == 0) rmc.push_back(line);
    }
  }
  ASSERT_FALSE(rmc.empty());
  StartSim("gps", {"--replay", capture, "--fast"});
  LinkRig& rig = MakeRig({Port("gps")});
  ASSERT_TRUE(ConnectAndWait());
  ASSERT_TRUE(PumpUntil(
      [&] {
        const auto s = rig.Sentences();
        return !s.empty() && s.back() == rmc.back();
      },
      20s))
      << "the capture's last RMC never arrived";
  // What arrived is an unbroken tail of the capture's RMC sentences.
  std::vector<std::string> got;
  for (const std::string& s : rig.Sentences()) {
    if (s.rfind("$GPRMC,", 0) == 0) got.push_back(s);
  }
  ASSERT_FALSE(got.empty());
  ASSERT_LE(got.size(), rmc.size());
  EXPECT_TRUE(std::equal(got.begin(), got.end(), rmc.end() - got.size()));
}

}  // namespace
}  // namespace ordax::test
