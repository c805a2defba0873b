// The link alone against the simulator: real bytes over a real pty.
#include "gps/serial_link.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>

#include "sim_fixture.h"
#include "support/time_out.h"

namespace ordax::test {
namespace {

using SerialLinkTest = SimFixture;

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

TEST_F(SerialLinkTest, SentencesReachTheEngineAndTheNineLineList) {
  StartSim("gps");
  LinkRig& rig = MakeRig({Port("gps")});
  ASSERT_TRUE(rig.link.OpenPort(Port("gps"), "115200"));
  const int handle = rig.link.ComHandle();
  EXPECT_GE(handle, 0);
  // Opening again leaves the open port alone.
  EXPECT_TRUE(rig.link.OpenPort(Port("gps"), "9600"));
  EXPECT_EQ(rig.link.ComHandle(), handle);

  // Two epochs of RMC GGA GSA GSV GSV VTG at 1 Hz fill the list.
  ASSERT_TRUE(PumpUntil([&] { return rig.sentenceCount >= 12; }, test::kTimeOut));
  EXPECT_NEAR(Lat(), kStandLat, 1e-9);
  EXPECT_NEAR(Lon(), kStandLon, 1e-9);
  rig.link.ClosePort();
  EXPECT_EQ(rig.link.ComHandle(), -1);

  const std::vector<std::string> sent = rig.Sentences();
  ASSERT_EQ(rig.link.GpsLines().Lines().size(), 9u);
  // Newest first: the list is the tail of what was processed, reversed.
  for (std::size_t k = 0; k < 9; ++k) {
    EXPECT_EQ(rig.link.GpsLines().Lines()[k], sent[sent.size() - 1 - k]);
  }
  EXPECT_EQ(rig.link.Receiver().LastGpsLine(), sent.back());
  for (const std::string& s : sent) EXPECT_EQ(s.substr(0, 3), "$GP");
}

TEST_F(SerialLinkTest, SendFrameReachesTheReceiverAndItsReplyIsParsed) {
  SimProcess& sim = StartSim("gps");
  LinkRig& rig = MakeRig({Port("gps")});
  std::vector<unsigned> posted;
  rig.mainThread.SetMessageHandler([&](unsigned m) { posted.push_back(m); });
  ASSERT_TRUE(rig.link.OpenPort(Port("gps"), "115200"));
  EXPECT_TRUE(rig.link.SendFrame("PMTK605"));
  ASSERT_TRUE(PumpUntil([&] { return !posted.empty(); }, test::kTimeOut));
  EXPECT_EQ(posted, std::vector<unsigned>{FirmwareMsg});
  EXPECT_EQ(rig.link.Replies().FirmwareText(), "AXN_2.10_3339_2012072601,5223,ORDAXSIM,1.9*1B");
  EXPECT_EQ(sim.Events("rx"), std::vector<std::string>{"$PMTK605*31\\r\\n"});
}

TEST_F(SerialLinkTest, PathThatCannotBeOpenedFails) {
  LinkRig& rig = MakeRig(std::vector<std::string>{});
  EXPECT_FALSE(rig.link.OpenPort(Port("nothing-here"), "115200"));
  EXPECT_FALSE(rig.link.OpenPort("1", "115200"));  // no port 1 in an empty list
  EXPECT_EQ(rig.link.ComHandle(), -1);
  rig.link.ClosePort();  // nothing to do, nothing to break
}

// Counts what is posted to the main thread.
class CountingMainThread final : public MainThread {
 public:
  void Post(unsigned) override { ++posted; }
  std::atomic<int> posted{0};
};

// The receive thread never waits for the main thread, nor tells it of a line:
// with no event loop running at all, sentences go on being processed and kept
// for the list, nothing is posted for them, and the port closes at once.
TEST_F(SerialLinkTest, AMainThreadThatDoesNotRunHoldsUpNoSentenceAndHearsOfNone) {
  StartSim("gps");
  CountingMainThread main;
  SerialLink link(main, PortScan{{}, {Port("gps")}, {}, {}});
  std::atomic<int> processed{0};
  link.SetSentenceSink([&](std::string_view) { ++processed; });
  ASSERT_TRUE(link.OpenPort(Port("gps"), "115200"));
  const auto deadline = std::chrono::steady_clock::now() + test::kTimeOut;
  while (processed < 12 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GE(processed, 12);
  EXPECT_GE(link.GpsLines().Count(), 12u);
  link.ClosePort();
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(main.posted, 0);
}

TEST_F(SerialLinkTest, UnpluggedDeviceEndsOnlyTheDataFlowAndComesBack) {
  SimProcess& sim = StartSim("gps", {"--hangup-after", "1.5"});
  LinkRig& rig = MakeRig({Port("gps")});
  ASSERT_TRUE(rig.link.OpenPort(Port("gps"), "115200"));
  ASSERT_TRUE(PumpUntil([&] { return rig.sentenceCount > 0; }, test::kTimeOut));
  EXPECT_FALSE(rig.link.DeviceGone());
  ASSERT_TRUE(sim.WaitFor("hangup", "", 1, test::kTimeOut));

  // Unplugged: the link says so, nothing arrives and the receive thread does
  // not spin. The port stays open: the connection sequence decides.
  EXPECT_TRUE(PumpUntil([&] { return rig.link.DeviceGone(); }, 5s));
  PumpFor(300ms);  // what was read before the hang-up
  const int before = rig.sentenceCount;
  const double cpu = CpuSeconds();
  PumpFor(1s);
  EXPECT_LT(CpuSeconds() - cpu, 0.5);
  EXPECT_EQ(rig.sentenceCount, before);
  EXPECT_TRUE(rig.link.IsOpen());

  rig.link.ClosePort();
  EXPECT_FALSE(rig.link.IsOpen());
  EXPECT_FALSE(rig.link.DeviceGone());
  ASSERT_TRUE(sim.WaitFor("replug", "", 1, test::kTimeOut));
  ASSERT_TRUE(rig.link.OpenPort(Port("gps"), "115200"));
  EXPECT_EQ(rig.link.Device(), Port("gps"));
  EXPECT_TRUE(PumpUntil([&] { return rig.sentenceCount > before; }, test::kTimeOut));
  EXPECT_FALSE(rig.link.DeviceGone());
}

}  // namespace
}  // namespace ordax::test
