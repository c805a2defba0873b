// gpsd as a source: a real gpsd on the simulator's pty, and a daemon of the
// test's own that sends what no gpsd should.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "sim_fixture.h"
#include "support/child_process.h"
#include "support/time_out.h"

namespace ordax::test {
namespace {

std::string GpsdBinary() {
  for (const char* path : {"/usr/sbin/gpsd", "/usr/bin/gpsd", "/usr/local/sbin/gpsd"}) {
    if (access(path, X_OK) == 0) return path;
  }
  return {};
}

// A loopback port nothing listens on at the moment.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t length = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
  close(fd);
  return ntohs(a.sin_port);
}

// gpsd in the foreground on one device, on a port and control socket of its
// own, read-only (-b): it sends nothing to the receiver. It ends with the test.
class GpsdProcess {
 public:
  GpsdProcess(const std::string& device, int port, const std::string& control) {
    std::vector<std::string> args = {GpsdBinary(),         "-N", "-n",    "-b",  "-S",
                                     std::to_string(port), "-F", control, device};
    pid_ = SpawnChild(std::move(args));
  }
  ~GpsdProcess() { Stop(); }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// A daemon of the test's own on a loopback port: greets as gpsd does, waits
// for the watch request, sends `script` and then a good fix every 200 ms until
// it is stopped, when it closes the connection.
class FakeGpsd {
 public:
  FakeGpsd(std::string greeting, std::string script)
      : greeting_(std::move(greeting)), script_(std::move(script)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener_, 4);
    socklen_t length = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeGpsd() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
  }
  int Port() const { return port_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string Received() const { return received_; }  // after Stop

 private:
  void Serve() {
    pollfd p{listener_, POLLIN, 0};
    while (!stop_ && poll(&p, 1, 20) <= 0) {
    }
    if (stop_) return;
    const int fd = accept(listener_, nullptr, nullptr);
    send(fd, greeting_.data(), greeting_.size(), MSG_NOSIGNAL);
    // Everything the client sends, until its watch request is whole.
    while (!stop_ && received_.find('\n') == std::string::npos) {
      pollfd q{fd, POLLIN, 0};
      if (poll(&q, 1, 20) <= 0) continue;
      char buffer[256];
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      received_.append(buffer, static_cast<std::size_t>(n));
    }
    send(fd, script_.data(), script_.size(), MSG_NOSIGNAL);
    int second = 0;
    while (!stop_) {
      char body[96];
      std::snprintf(body, sizeof body,
                    "GPRMC,0030%02d.000,A,3518.0750,N,13706.1500,E,0.00,0.00,180524,,,A",
                    second++ % 60);
      uint8_t sum = 0;
      for (const char* c = body; *c; ++c) sum ^= static_cast<uint8_t>(*c);
      char line[128];
      std::snprintf(line, sizeof line, "$%s*%02X\r\n", body, sum);
      send(fd, line, std::strlen(line), MSG_NOSIGNAL);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    close(fd);
  }

  std::string greeting_;
  std::string script_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::string received_;
  std::thread thread_;
};

constexpr const char* kGreeting =
    "{\"class\":\"VERSION\",\"release\":\"3.22\",\"rev\":\"3.22\",\"proto_major\":3,"
    "\"proto_minor\":14}\r\n";

PortScan GpsdOnly(const std::string& address) {
  return PortScan{{}, {}, address, {}};
}

bool LinkLost(LinkRig& rig) {
  const FixGuard guard(rig.state);
  return rig.state.GpsLinkLost;
}

using GpsdTest = SimFixture;

TEST_F(GpsdTest, ARealGpsdIsASourceAndItsEndIsALinkLossReopenedByItself) {
  if (GpsdBinary().empty()) GTEST_SKIP() << "gpsd is not installed (Debian package gpsd)";
  SimProcess& sim = StartSim("gps");
  const int port = FreePort();
  const std::string address = "127.0.0.1:" + std::to_string(port);
  auto gpsd = std::make_unique<GpsdProcess>(Port("gps"), port, dir_.File("gpsd.sock"));
  LinkRig& rig = MakeRig(GpsdOnly(address));
  // gpsd takes a moment before it listens.
  ASSERT_TRUE(PumpUntil([&] { return GpsdAnswers(address, 200ms); }, test::kTimeOut))
      << "gpsd did not start";
  ASSERT_TRUE(ConnectAndWait()) << testing::PrintToString(rig.view.searchLines);
  EXPECT_EQ(rig.view.kind, "gpsd");
  EXPECT_EQ(rig.view.searchLines.back(), "gpsd at " + address);
  ASSERT_TRUE(PumpUntil([&] { return std::fabs(Lat() - kStandLat) < 1e-9; }, test::kTimeOut));
  EXPECT_NEAR(Lon(), kStandLon, 1e-9);
  EXPECT_FALSE(rig.link.GpsLines().Lines().empty());
  // Nothing went to the receiver: not the MTK question, not the u-blox one.
  EXPECT_TRUE(sim.Events("rx").empty()) << testing::PrintToString(sim.Events("rx"));

  gpsd->Stop();
  ASSERT_TRUE(PumpUntil([&] { return LinkLost(rig); }, test::kTimeOut));
  EXPECT_EQ(rig.view.caption, "close");
  gpsd = std::make_unique<GpsdProcess>(Port("gps"), port, dir_.File("gpsd.sock"));
  ASSERT_TRUE(PumpUntil([&] { return !LinkLost(rig); }, 20s));
  const std::vector<std::string> lines = {"GPS lost, waiting for gpsd:" + address,
                                          "GPS back: gpsd:" + address};
  EXPECT_EQ(rig.view.linkLines, lines);
  const int before = rig.sentenceCount;
  EXPECT_TRUE(PumpUntil([&] { return rig.sentenceCount > before + 3; }, test::kTimeOut));
  EXPECT_TRUE(sim.Events("rx").empty());
  rig.sequence.ButtonGpsClick();
  EXPECT_TRUE(PumpUntil([&] { return !rig.link.IsOpen(); }, 5s));
}

TEST_F(GpsdTest, AGpsdOnLocalhostIsListedOnlyWhenItGreetsAsOne) {
  FakeGpsd gpsd(kGreeting, "");
  FakeGpsd stranger("SSH-2.0-OpenSSH\r\n", "");
  QtMainThread main;
  struct Case {
    std::string address;
    std::vector<std::string> listed;
  } cases[] = {
      {gpsd.Address(), {"gpsd:" + gpsd.Address()}},
      {stranger.Address(), {}},
      {"127.0.0.1:" + std::to_string(FreePort()), {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    SerialLink link(main, PortScan{{}, {}, {}, c.address});
    link.EnumeratePorts();
    EXPECT_EQ(link.GpsdPorts(), c.listed);
    EXPECT_TRUE(link.PortList().empty());
  }
}

// What a daemon that is not to be trusted sends reaches nothing: its reports,
// sentences hidden in them, an endless line, bytes outside printable ASCII.
TEST_F(GpsdTest, NothingButWholeSentencesOfTheDaemonReachTheTrip) {
  // Each with a checksum that matches, so that only the source can refuse it.
  auto sentence = [](const std::string& body) {
    uint8_t sum = 0;
    for (char c : body) sum ^= static_cast<uint8_t>(c);
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum);
    return "$" + body + "*" + hex;
  };
  const std::string away = "GPRMC,003000.000,A,4200.0000,N,01000.0000,E,0.00,0.00,180524,,,A";
  // A sentence inside a report, between carriage returns.
  std::string script = "{\"class\":\"DEVICE\",\"path\":\"\r" + sentence(away) + "\r\"}\r\n";
  // A line that never ends within the bound, the same sentence at its end.
  script += std::string(100000, 'x') + sentence(away) + "\r\n";
  // NUL and a control byte inside fields.
  script += sentence(away + std::string(1, '\0')) + "\r\n";
  script +=
      sentence("GPRMC,003002.000,A,4200.0000,N,01000.0000,E,0.00,0.00,180524,,\x01,A") + "\r\n";
  FakeGpsd gpsd(kGreeting, script);
  LinkRig& rig = MakeRig(GpsdOnly(gpsd.Address()));
  ASSERT_TRUE(ConnectAndWait());
  EXPECT_EQ(rig.view.kind, "gpsd");
  ASSERT_TRUE(PumpUntil([&] { return std::fabs(Lat() - kStandLat) < 1e-6; }, test::kTimeOut));
  for (const std::string& s : rig.Sentences()) {
    EXPECT_EQ(s.find("4200.0000"), std::string::npos) << s;
    EXPECT_LE(s.size(), 82u);
  }
  gpsd.Stop();
  // It asked for the sentences and nothing else.
  EXPECT_EQ(gpsd.Received(), "?WATCH={\"enable\":true,\"nmea\":true};\n");
  // Its end is a link loss.
  EXPECT_TRUE(PumpUntil([&] { return LinkLost(rig); }, test::kTimeOut));
}

}  // namespace
}  // namespace ordax::test
