#pragma once

// Programs a test starts beside itself: a simulator, an X server, a window
// manager, gpsd, ordax-car. Each ends with the test program, however that ends.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace ordax::test {

struct ChildSetup {
  // Where stdout and stderr go: a file (opened afresh, or appended to with
  // Append), "/dev/null" by default, empty to keep the test's own. The same
  // file for both shares one descriptor, so neither writes over the other.
  std::string Out = "/dev/null";
  std::string Err = "/dev/null";
  bool Append = false;
  // What the child gets when the test program ends.
  int DeathSignal = SIGTERM;
  // Set on top of the test's environment.
  std::vector<std::pair<std::string, std::string>> Environment;
};

// Starts args[0] with `args`; its pid, or -1 when it could not be forked. A
// program that cannot be run ends with status 127.
inline pid_t SpawnChild(std::vector<std::string> args, const ChildSetup& setup = {}) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, setup.DeathSignal);
  if (::getppid() != parent) ::_exit(1);
  const int flags = O_WRONLY | O_CREAT | (setup.Append ? O_APPEND : O_TRUNC);
  if (!setup.Out.empty()) {
    const int fd = ::open(setup.Out.c_str(), flags, 0644);
    if (fd >= 0) ::dup2(fd, 1);
  }
  if (!setup.Err.empty() && setup.Err == setup.Out) {
    ::dup2(1, 2);
  } else if (!setup.Err.empty()) {
    const int fd = ::open(setup.Err.c_str(), flags, 0644);
    if (fd >= 0) ::dup2(fd, 2);
  }
  for (const auto& [name, value] : setup.Environment) ::setenv(name.c_str(), value.c_str(), 1);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

}  // namespace ordax::test
