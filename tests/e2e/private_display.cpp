#include "private_display.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace ordax::test {

namespace {

bool Exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? end : end - start);
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

}  // namespace

PrivateDisplay::PrivateDisplay(const std::string& size) {
  const std::string xvfb = FindProgram("Xvfb");
  if (xvfb.empty()) {
    problem_ = "Xvfb is not installed (scripts/setup installs it)";
    return;
  }
  int number = -1;
  for (int n = 80; n < 100; ++n) {
    if (!Exists("/tmp/.X" + std::to_string(n) + "-lock") &&
        !Exists("/tmp/.X11-unix/X" + std::to_string(n))) {
      number = n;
      break;
    }
  }
  if (number < 0) {
    problem_ = "no free X display number";
    return;
  }
  const std::string display = ":" + std::to_string(number);
  const std::string screen = size + "x24";
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execl(xvfb.c_str(), "Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
  for (int k = 0; k < 200; ++k) {
    if (Exists(socket)) {
      name_ = display;
      return;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  problem_ = "Xvfb did not start on " + display;
}

PrivateDisplay::~PrivateDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

}  // namespace ordax::test
