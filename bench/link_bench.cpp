// The serial receive path: how many bytes a second it assembles and dispatches,
// and how long a sentence takes from the pty to the end of ProcessSentence.
//
//   bench_link                          both, the latency over a 5 Hz minute
//   bench_link --latency_seconds=10     a shorter latency run
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/rally_state.h"
#include "engine/recorder.h"
#include "engine/sentence_processor.h"
#include "gps/command_frame.h"
#include "gps/qt_main_thread.h"
#include "gps/receive_path.h"
#include "gps/serial_link.h"
#include "platform/clock.h"

namespace ordax {
namespace {

using Clock = std::chrono::steady_clock;

int gLatencySeconds = 60;

// One 5 Hz epoch of a moving car: RMC and GGA, framed as the receiver sends them.
std::string Epoch(int index) {
  const int ms = index * 200;
  const int sec = ms / 1000;
  const int h = 9 + sec / 3600;
  const int m = sec / 60 % 60;
  const int s = sec % 60;
  const double lat = 3518.0 + index * 0.0011;
  const double lon = 13706.0 + index * 0.0007;
  char rmc[128];
  char gga[128];
  std::snprintf(rmc, sizeof rmc, "GPRMC,%02d%02d%02d.%03d,A,%.4f,N,%.4f,E,43.20,61.50,180524,,,A",
                h, m, s, ms % 1000, lat, lon);
  std::snprintf(gga, sizeof gga, "GPGGA,%02d%02d%02d.%03d,%.4f,N,%.4f,E,1,09,0.90,52.4,M,38.0,M,,",
                h, m, s, ms % 1000, lat, lon);
  return FrameCommand(rmc) + FrameCommand(gga);
}

struct Engine {
  RallyState state;
  ManualClock clock{EncodeDateTime({2024, 5, 18, 9, 0, 0, 0}), -540};
  NullRecorder recorder;
  SentenceProcessor processor{state, clock, recorder, "https://maps.example"};
  Engine() { state.TimeZoneBias = -540; }
};

// Assembly and dispatch into the real sentence processor, without the hand-over.
void BM_ReceivePath(benchmark::State& st) {
  std::string stream;
  for (int k = 0; k < 3000; ++k) stream += Epoch(k);
  Engine engine;
  ReceivePath path;
  path.SetSentenceSink([&](std::string_view line) { engine.processor.ProcessSentence(line); });
  for (auto _ : st) {
    // In driver-sized reads, as the receive thread gets them.
    for (std::size_t at = 0; at < stream.size(); at += 4096) {
      path.Receive(stream.data() + at, std::min<std::size_t>(4096, stream.size() - at));
    }
  }
  const double bytes = static_cast<double>(stream.size()) * static_cast<double>(st.iterations());
  st.SetBytesProcessed(static_cast<int64_t>(bytes));
  // 115200 baud, 8N1: 11520 bytes a second.
  st.counters["times_115200_baud"] =
      benchmark::Counter(bytes / 11520.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReceivePath)->Unit(benchmark::kMillisecond);

// A pty pair whose slave the link opens as its serial port.
struct PtyPair {
  int master = -1;
  std::string slave;
  PtyPair() {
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
  ~PtyPair() { close(master); }
};

// From the write of a sentence's last byte to the end of its ProcessSentence,
// through the real link: receive thread, the nine-line list read as on the GPS
// page (by a 50 ms tick on this thread's event loop), then the sentence
// processor.
void BM_SentenceLatency(benchmark::State& st) {
  const int epochs = gLatencySeconds * 5;
  for (auto _ : st) {
    PtyPair pty;
    Engine engine;
    QtMainThread main;
    SerialLink link(main, PortScan{{}, {pty.slave}, {}, {}});
    uint64_t shown = 0;
    std::mutex lock;
    std::vector<Clock::time_point> written;
    std::vector<Clock::time_point> processed;
    written.reserve(epochs * 2);
    processed.reserve(epochs * 2);
    QTimer tick;
    tick.callOnTimeout([&] {
      if (link.GpsLines().Count() == shown) return;
      bool overflowed = false;
      benchmark::DoNotOptimize(link.GpsLines().Since(shown, overflowed));
    });
    tick.start(50);
    link.SetSentenceSink([&](std::string_view line) {
      engine.processor.ProcessSentence(line);
      const auto now = Clock::now();
      std::lock_guard<std::mutex> guard(lock);
      processed.push_back(now);
    });
    if (!link.OpenPort(pty.slave, "115200")) {
      st.SkipWithError("cannot open the pty");
      return;
    }
    std::atomic<bool> done{false};
    std::thread writer([&] {
      const auto start = Clock::now() + std::chrono::milliseconds(200);
      for (int k = 0; k < epochs; ++k) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(200 * k));
        const std::string epoch = Epoch(k);
        const std::size_t split = epoch.find('$', 1);
        for (const std::string& line : {epoch.substr(0, split), epoch.substr(split)}) {
          if (write(pty.master, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            break;
          }
          const auto now = Clock::now();
          std::lock_guard<std::mutex> guard(lock);
          written.push_back(now);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      done = true;
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    writer.join();
    link.ClosePort();

    std::vector<double> us;
    const std::size_t n = std::min(written.size(), processed.size());
    for (std::size_t k = 0; k < n; ++k) {
      us.push_back(std::chrono::duration<double, std::micro>(processed[k] - written[k]).count());
    }
    std::sort(us.begin(), us.end());
    if (us.empty()) {
      st.SkipWithError("no sentence arrived");
      return;
    }
    st.counters["lines"] = static_cast<double>(us.size());
    st.counters["lost"] = static_cast<double>(written.size() - n);
    st.counters["median_us"] = us[us.size() / 2];
    st.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    st.counters["max_us"] = us.back();
  }
}
BENCHMARK(BM_SentenceLatency)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ordax

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int k = 0; k < argc; ++k) {
    if (std::strncmp(argv[k], "--latency_seconds=", 18) == 0) {
      ordax::gLatencySeconds = std::max(1, std::atoi(argv[k] + 18));
    } else {
      args.push_back(argv[k]);
    }
  }
  int count = static_cast<int>(args.size());
  QCoreApplication app(count, args.data());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
