// How long "open" takes to give up with no receiver at all: four ports that
// open but have nothing behind them (pseudo-terminals nobody writes to), so
// the MTK question goes unanswered twice on each and every speed is listened
// to. The whole search may take at most 35 s.
//
//   bench_search        one search over four silent ports; search_s is the time
//                       from the press to the failure message, limit_s the bound
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/rally_state.h"
#include "gps/connection_sequence.h"
#include "gps/connection_view.h"
#include "gps/qt_main_thread.h"
#include "gps/serial_link.h"

namespace ordax {
namespace {

using Clock = std::chrono::steady_clock;

struct SilentPty {
  int master = -1;
  std::string slave;
  SilentPty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master);
    unlockpt(master);
    termios tio{};
    tcgetattr(master, &tio);
    cfmakeraw(&tio);
    tcsetattr(master, TCSANOW, &tio);
    char name[128] = {};
    ptsname_r(master, name, sizeof name);
    slave = name;
  }
  ~SilentPty() { close(master); }
};

struct View final : ConnectionView {
  std::string ButtonGpsCaption() const override { return "open"; }
  void SetButtonGpsCaption(const std::string&) override {}
  void SetButtonGpsEnabled(bool) override {}
  void SetButtonDataPathEnabled(bool) override {}
  std::string EditBpsText() const override { return "115200"; }
  void ShowConfirmation(const std::string&) override { failed = true; }
  void ShowLinkLine(const std::string&) override {}
  void ShowSearchLine(const std::string&) override { ++steps; }
  void ShowReceiverKind(const std::string&) override {}
  bool MtkGlonass() const override { return false; }
  bool failed = false;
  int steps = 0;
};

void BM_SearchWithNoReceiver(benchmark::State& st) {
  for (auto _ : st) {
    std::vector<SilentPty> ptys(4);
    std::vector<std::string> ports;
    for (const SilentPty& p : ptys) ports.push_back(p.slave);
    RallyState state;
    QtMainThread main;
    View view;
    SerialLink link(main, PortScan{{}, ports, {}, {}});
    ConnectionSequence sequence(state, link, view);
    main.SetMessageHandler([&](unsigned m) { sequence.OnMessage(m); });
    const auto start = Clock::now();
    sequence.ButtonGpsClick();
    while (!view.failed && Clock::now() - start < std::chrono::seconds(120)) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    st.SetIterationTime(seconds);
    st.counters["search_s"] = seconds;
    st.counters["limit_s"] = 35;
    st.counters["steps"] = view.steps;
    if (!view.failed) st.SkipWithError("the search did not end");
  }
}
BENCHMARK(BM_SearchWithNoReceiver)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ordax

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
