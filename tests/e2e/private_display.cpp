#include "private_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "support/time_out.h"

namespace ordax::test {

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

PrivateDisplay::PrivateDisplay(const std::string& size) {
  const std::string xvfb = FindProgram("Xvfb");
  if (xvfb.empty()) {
    problem_ = "Xvfb is not installed (scripts/setup installs it)";
    return;
  }
  // Xvfb picks a free display itself and names it on the pipe once it listens:
  // test programs that start at the same moment never share one.
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) {
    problem_ = "no pipe for Xvfb";
    return;
  }
  const std::string screen = size + "x24";
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    // The write end stays open across the exec for Xvfb to report on.
    const int fd = dup(ready[1]);
    const std::string displayFd = std::to_string(fd);
    execl(xvfb.c_str(), "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(),
          "-nolisten", "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + test::kTimeOut;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p = {ready[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    if (read(ready[0], &c, 1) != 1) break;  // Xvfb ended
    if (c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) {
    name_ = ":" + number;
    return;
  }
  problem_ = "Xvfb did not start";
}

PrivateDisplay::~PrivateDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

}  // namespace ordax::test
