// ordax-car as a whole, on a private X server when there is no display: the time
// from exec to the first painted frame, and the CPU the program uses while the
// simulated receiver sends five fixes a second (the Stg page, the GPS page, and a
// running stage with a reference path), beside an empty Qt window.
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

#include "drivegen/drive.h"
#include "files/path_record_codec.h"
#include "platform/timestamp.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

using Environment = std::vector<std::pair<std::string, std::string>>;

pid_t Spawn(std::vector<std::string> args, int stdoutFd, const Environment& environment = {}) {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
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

// A program folder of its own: a copy of ordax-car, whose settings and data go
// beside it. `name` tells the copies apart.
std::string ProgramCopy(const std::string& name) {
  struct Root {
    Root() {
      std::string pattern = (fs::temp_directory_path() / "ordax-bench-XXXXXX").string();
      if (mkdtemp(pattern.data())) path = pattern;
    }
    ~Root() {
      std::error_code ec;
      if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string path;
  };
  static const Root root;
  const std::string folder = root.path + "/" + name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  // ORDAX_BENCH_CAR measures another build of the program, to compare two.
  const char* car = std::getenv("ORDAX_BENCH_CAR");
  fs::copy_file(car ? car : ORDAX_CAR_PATH, folder + "/ordax-car");
  return folder;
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
  const std::string folder = ProgramCopy("first-frame");
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("pipe");
      return;
    }
    const auto start = Clock::now();
    const pid_t car = Spawn({folder + "/ordax-car", "--report-first-frame", "--page", "Stg"},
                            fds[1], {{"XDG_RUNTIME_DIR", folder}});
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

// The CPU time of every thread of `pid` so far, in seconds: the scheduler's
// nanoseconds, fine enough for a program that idles at a tenth of a percent.
double CpuSeconds(pid_t pid) {
  double total = 0;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "schedstat");
    long long ns = 0;
    if (in >> ns) total += static_cast<double>(ns) * 1e-9;
  }
  return total;
}

// Runs xdotool with `args` and waits; its stdout.
std::string Xdotool(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::vector<std::string> argv = {"/usr/bin/xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  const pid_t pid = Spawn(argv, fds[1]);
  close(fds[1]);
  std::string out;
  char buffer[256];
  ssize_t n = 0;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
    out.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return out;
}

// The first visible top-level window whose whole caption is `caption`; empty when none.
std::string WindowNamed(const std::string& caption) {
  std::istringstream ids(Xdotool({"search", "--onlyvisible", "--name", "^" + caption + "$"}));
  std::string id;
  ids >> id;
  return id;
}

void Keys(const std::string& window, const std::vector<std::string>& keys) {
  Xdotool({"windowfocus", "--sync", window});
  std::vector<std::string> args = {"key", "--delay", "40"};
  args.insert(args.end(), keys.begin(), keys.end());
  Xdotool(args);
}

// The drive of ordax-gpssim --drive, started so that the car moves off on the
// whole minute 00:30:00 UTC, 40 s after the start.
constexpr const char* kDriveStart = "00:29:20";
constexpr int kMovesOffSeconds = 40;

// A reference path, as a recce of the whole drive leaves it, starting where the
// car stands: PTH_ named after its first point.
bool WriteReference(const std::string& dataFolder) {
  ordax::DriveOptions options;
  options.startHour = 0;
  options.startMin = 29;
  options.startSec = 20;
  ordax::Drive drive(options);
  ordax::DriveFix fix;
  std::string bytes;
  unsigned char record[ordax::PathRecord::kFileSize];
  double firstLat = 0, firstLon = 0, t0 = 0;
  const ordax::Timestamp day = ordax::EncodeDate(2024, 5, 18);
  for (int k = 0; drive.Next(fix); ++k) {
    if (k == 0) {
      firstLat = fix.lat;
      firstLon = fix.lon;
      t0 = fix.elapsed;
    }
    ordax::PathRecord r;
    r.Time = day + fix.utcSecondsOfDay / 86400;
    r.ElapsedDays = (fix.elapsed - t0) / 86400;
    r.ElapsedSeconds = fix.elapsed - t0;
    r.Lat = fix.lat;
    r.Lon = fix.lon;
    r.Speed = fix.speedKmh;
    r.Course = ordax::ReverseCourse(fix.course);
    r.Trip = fix.routeKm;
    r.Sats = 8;
    ordax::EncodePathRecord(r, record);
    bytes.append(reinterpret_cast<const char*>(record), sizeof record);
  }
  char name[64];
  std::snprintf(name, sizeof name, "PTH_%.9d%.10lld.dtb", static_cast<int>(firstLat * 1e7),
                static_cast<long long>(firstLon * 1e7));
  std::ofstream out(dataFolder + name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Arms a stage for 00:30 with the keypad, as the co-driver does with S; the
// command does nothing until the receiver has a fix, so S is pressed again
// until the dialog comes up.
bool ArmStage(const std::string& main) {
  const auto deadline = Clock::now() + 20s;
  std::string dialog;
  while (dialog.empty() && Clock::now() < deadline) {
    Keys(main, {"s"});
    for (int k = 0; k < 20 && dialog.empty(); ++k) {
      std::this_thread::sleep_for(50ms);
      dialog = WindowNamed("ORDAX");
    }
  }
  if (dialog.empty()) return false;
  Keys(dialog, {"0", "3", "0", "Tab", "5", "period", "6", "0", "Tab", "3", "period", "2", "5",
                "Tab", "1", "5", "Return"});
  return true;
}

struct CpuCase {
  const char* Page;
  bool RunningStage;  // an SS armed for the minute the car moves off, with a reference
};

// ordax-car and, beside it on the same display over the same seconds, an empty
// Qt window with a 20 Hz timer: the car's CPU, the empty window's, and their
// ratio, which is steady where the absolute figures are not. The drive stands for
// its first 40 s; measured from 45 s on, while the car moves and the stage map
// has a track to draw. ORDAX_BENCH_CPU_SECONDS shortens the 60 s window;
// ORDAX_BENCH_CAR names another ordax-car to measure.
void BM_CarCpu(benchmark::State& state, CpuCase c) {
  if (!TheDisplay().Ready()) {
    state.SkipWithError("no display and no Xvfb");
    return;
  }
  if (c.RunningStage && !fs::exists("/usr/bin/xdotool")) {
    state.SkipWithError("xdotool is missing: no key presses");
    return;
  }
  const char* secondsText = std::getenv("ORDAX_BENCH_CPU_SECONDS");
  const int seconds = secondsText ? std::max(1, std::atoi(secondsText)) : 60;
  for (auto _ : state) {
    // A folder of its own per run: settings, data, lock and feed name.
    const std::string folder =
        ProgramCopy(std::string("cpu-") + c.Page + (c.RunningStage ? "-ss" : ""));
    const std::string link = folder + "/gps", log = folder + "/gps.log";
    if (c.RunningStage && !WriteReference(folder + "/")) {
      state.SkipWithError("cannot write the reference path");
      return;
    }
    const pid_t empty = Spawn({ORDAX_EMPTY_WINDOW_PATH}, -1);
    const pid_t sim = Spawn(
        {ORDAX_GPSSIM_PATH, "--drive", "--start", kDriveStart, "--link", link, "--log", log}, -1);
    const auto simStart = Clock::now();
    for (int k = 0; k < 200 && !fs::exists(link); ++k) std::this_thread::sleep_for(25ms);
    const std::string feed = "/ordax-bench-" + std::to_string(getpid());
    const pid_t car = Spawn(
        {folder + "/ordax-car", "--port", link, "--open", "--page", c.Page, "--feed-name", feed},
        -1, {{"TZ", "UTC"}, {"XDG_RUNTIME_DIR", folder}});
    auto fail = [&](const char* why) {
      End(car);
      End(sim);
      End(empty);
      state.SkipWithError(why);
    };
    // Connected and configured: the last command of the batch has arrived.
    const auto deadline = Clock::now() + 20s;
    while (!LogHas(log, "PMTK314") && Clock::now() < deadline) std::this_thread::sleep_for(50ms);
    if (!LogHas(log, "PMTK314")) return fail("ordax-car did not connect");
    if (c.RunningStage) {
      const std::string main = WindowNamed("ORDAX for RALLY CAR Ver1.10");
      if (main.empty() || !ArmStage(main)) return fail("no keypad for the stage start");
    }
    std::this_thread::sleep_until(simStart + std::chrono::seconds(kMovesOffSeconds + 5));
    if (c.RunningStage && !LogHas(folder + "/.recovery/log.txt", "<<SS STA>>")) {
      return fail("the stage did not start");
    }
    const double carBefore = CpuSeconds(car), emptyBefore = CpuSeconds(empty);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double carCpu = CpuSeconds(car) - carBefore;
    const double emptyCpu = CpuSeconds(empty) - emptyBefore;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    End(car);
    End(sim);
    End(empty);
    state.SetIterationTime(wall);
    state.counters["cpu_percent_of_one_core"] = 100.0 * carCpu / wall;
    state.counters["empty_window_percent"] = 100.0 * emptyCpu / wall;
    state.counters["ratio_to_empty_window"] = emptyCpu > 0 ? carCpu / emptyCpu : 0;
  }
}
BENCHMARK_CAPTURE(BM_CarCpu, StgPageDriving, CpuCase{"Stg", false})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_CarCpu, GpsPageDriving, CpuCase{"GPS", false})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_CarCpu, RunningStageWithReference, CpuCase{"Stg", true})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
