// ordax-car as a whole, on a private X server when there is no display: the time
// from exec to the first painted frame, and the CPU the program uses on the Stg
// page while the simulated receiver sends five fixes a second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

pid_t Spawn(std::vector<std::string> args, int stdoutFd) {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(stdoutFd >= 0 ? stdoutFd : null, 1);
    dup2(null, 2);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

void End(pid_t pid, int sig = SIGTERM) {
  if (pid <= 0) return;
  kill(pid, sig);
  const auto deadline = Clock::now() + 10s;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return;
    }
    std::this_thread::sleep_for(5ms);
  }
}

// The display, and a private X server when none is set.
class Display {
 public:
  Display() {
    if (std::getenv("DISPLAY")) return;
    for (int n = 90; n < 100; ++n) {
      const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (fs::exists(lock) || fs::exists(socket)) continue;
      pid_ = Spawn({"/usr/bin/Xvfb", ":" + std::to_string(n), "-screen", "0", "1024x600x24",
                    "-nolisten", "tcp"},
                   -1);
      for (int k = 0; k < 200 && !fs::exists(socket); ++k) std::this_thread::sleep_for(25ms);
      if (fs::exists(socket)) setenv("DISPLAY", (":" + std::to_string(n)).c_str(), 1);
      return;
    }
  }
  ~Display() { End(pid_); }
  bool Ready() const { return std::getenv("DISPLAY") != nullptr; }

 private:
  pid_t pid_ = -1;
};

Display& TheDisplay() {
  static Display display;
  return display;
}

// A program folder of its own: a copy of ordax-car, whose settings go beside it.
std::string ProgramCopy() {
  static const std::string folder = [] {
    std::string pattern = (fs::temp_directory_path() / "ordax-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::string();
    fs::copy_file(ORDAX_CAR_PATH, pattern + "/ordax-car");
    return pattern;
  }();
  return folder;
}

long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string f;
  long utime = 0, stime = 0;
  for (int k = 3; k <= 15 && fields >> f; ++k) {
    if (k == 14) utime = std::stol(f);
    if (k == 15) stime = std::stol(f);
  }
  return utime + stime;
}

bool LogHas(const std::string& log, const std::string& text) {
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

void BM_CarExecToFirstFrame(benchmark::State& state) {
  if (!TheDisplay().Ready()) {
    state.SkipWithError("no display and no Xvfb");
    return;
  }
  const std::string folder = ProgramCopy();
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("pipe");
      return;
    }
    const auto start = Clock::now();
    const pid_t car =
        Spawn({folder + "/ordax-car", "--report-first-frame", "--page", "Stg"}, fds[1]);
    close(fds[1]);
    std::string out;
    char buffer[64];
    pollfd p{fds[0], POLLIN, 0};
    while (out.find("first-frame") == std::string::npos && poll(&p, 1, 10000) > 0) {
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    const auto painted = Clock::now();
    close(fds[0]);
    End(car);
    if (out.find("first-frame") == std::string::npos) {
      state.SkipWithError("ordax-car painted no frame");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
  }
}
BENCHMARK(BM_CarExecToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// ORDAX_BENCH_CPU_SECONDS shortens the 60 s window for a quick look.
void BM_CarCpuAt5HzOnTheStgPage(benchmark::State& state) {
  if (!TheDisplay().Ready()) {
    state.SkipWithError("no display and no Xvfb");
    return;
  }
  const char* secondsText = std::getenv("ORDAX_BENCH_CPU_SECONDS");
  const int seconds = secondsText ? std::max(1, std::atoi(secondsText)) : 60;
  const std::string folder = ProgramCopy();
  const std::string link = folder + "/gps", log = folder + "/gps.log";
  for (auto _ : state) {
    fs::remove(link);
    fs::remove(log);
    const pid_t sim = Spawn({ORDAX_GPSSIM_PATH, "--drive", "--link", link, "--log", log}, -1);
    const auto simStart = Clock::now();
    for (int k = 0; k < 200 && !fs::exists(link); ++k) std::this_thread::sleep_for(25ms);
    const pid_t car = Spawn({folder + "/ordax-car", "--port", link, "--open", "--page", "Stg"}, -1);
    // Connected and configured: the last command of the batch has arrived.
    const auto deadline = Clock::now() + 20s;
    while (!LogHas(log, "PMTK314") && Clock::now() < deadline) std::this_thread::sleep_for(50ms);
    if (!LogHas(log, "PMTK314")) {
      End(car);
      End(sim);
      state.SkipWithError("ordax-car did not connect");
      return;
    }
    // The drive stands for its first 40 s; measure while the car moves and the
    // stage map has a track to draw.
    std::this_thread::sleep_until(simStart + 45s);
    const long before = CpuTicks(car);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const long after = CpuTicks(car);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    End(car);
    End(sim);
    const double cpu =
        static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK));
    state.SetIterationTime(wall);
    state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / wall;
    state.counters["cpu_seconds"] = cpu;
  }
}
BENCHMARK(BM_CarCpuAt5HzOnTheStgPage)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
