/*
 * Runs the simulator as a child process and observes it from outside. The constructor spawns it
 * and polls until the link appears, the child exits or kTimeOut passes. Stop ends and reaps the
 * child, then sets pid_ to -1 so that a second call, such as the destructor's, does nothing.
 * Events and WaitFor read the log from its start at each call, so no read position is kept between
 * them.
 */
#include "sim_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "qt_pump.h"
#include "support/child_process.h"
#include "support/time_out.h"

namespace ordax::test {

std::string GpsSimPath() {
  return ORDAX_GPSSIM_PATH;
}

SimProcess::SimProcess(std::string link, std::string log, std::vector<std::string> extraArgs)
    : link_(std::move(link)), log_(std::move(log)) {
  std::vector<std::string> args = {GpsSimPath(), "--link", link_, "--log", log_};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  ChildSetup quiet;
  quiet.Err.clear();  // its complaints show in the test's output
  pid_ = SpawnChild(std::move(args), quiet);
  if (pid_ < 0) return;
  const auto deadline = std::chrono::steady_clock::now() + test::kTimeOut;
  while (std::chrono::steady_clock::now() < deadline) {
    if (access(link_.c_str(), F_OK) == 0) {
      started_ = true;
      return;
    }
    int status = 0;
    // A child that exits before its link appears is reaped here. Clearing pid_ keeps Stop from
    // signalling a process number that the system may have given out again.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

SimProcess::~SimProcess() {
  Stop();
}

void SimProcess::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = 0;
  // WNOHANG gives 0 while the child still runs. After 5 s of that comes SIGKILL, which cannot be
  // caught, so the blocking wait can finish.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
}

std::vector<std::string> SimProcess::Log() const {
  std::vector<std::string> lines;
  std::ifstream in(log_);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::vector<std::string> SimProcess::Events(const std::string& event) const {
  std::vector<std::string> texts;
  for (const std::string& line : Log()) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    // "12 rx abc d" gives the name "rx" and the text "abc d". "12 rx" has no second blank, so the
    // name runs to the end of the line and the text is empty.
    const std::size_t end = line.find(' ', space + 1);
    const std::string name =
        line.substr(space + 1, end == std::string::npos ? end : end - space - 1);
    if (name == event) texts.push_back(end == std::string::npos ? "" : line.substr(end + 1));
  }
  return texts;
}

bool SimProcess::WaitFor(const std::string& event, const std::string& text, std::size_t count,
                         std::chrono::milliseconds timeout) const {
  return PumpUntil(
      [&] {
        std::size_t seen = 0;
        for (const std::string& t : Events(event)) {
          if (t.find(text) != std::string::npos) ++seen;
        }
        return seen >= count;
      },
      timeout);
}

long SimProcess::CpuTicks() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields after the command name, which is in parentheses and may hold blanks.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  // Skipping ") " starts at field 3 of the stat line, so k is the field's own number: 14 is user
  // time, 15 system time.
  std::istringstream fields(stat.substr(close + 2));
  std::string f;
  long utime = 0;
  long stime = 0;
  for (int k = 3; k <= 15 && fields >> f; ++k) {
    if (k == 14) utime = std::stol(f);
    if (k == 15) stime = std::stol(f);
  }
  return utime + stime;
}

}  // namespace ordax::test
