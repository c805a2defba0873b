#pragma once

// Runs a program of the build on input without end, for the tools' tests of
// flat memory: the program reads a pipe fed from `more` and writes into one
// read here, until it has written `wantOut` bytes or the time is up; then its
// peak memory is read and it is killed.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ordax::test {

struct StreamRun {
  std::string Out;     // what it wrote, up to wantOut bytes and a little more
  std::size_t In = 0;  // bytes written into its standard input
  long MaxRssKb = -1;  // peak resident memory
  bool Ended = false;  // it closed its output before it was killed
};

// The peak resident memory of a running process, in KB. Read from /proc: the
// rusage of a child also counts the pages it shared with this process before
// its exec.
inline long PeakRssKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// `more` gives the next piece of standard input whenever the pipe takes it (the
// bytes must stay alive until the next call); without it the program's standard
// input is /dev/null. Standard error goes to /dev/null.
inline StreamRun StreamTool(const std::string& program, std::vector<std::string> args,
                            const std::function<std::string_view()>& more, std::size_t wantOut,
                            std::chrono::milliseconds timeLimit) {
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  if (more && ::pipe2(in, O_CLOEXEC) != 0) return {};
  if (::pipe2(out, O_CLOEXEC) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int devNull = ::open("/dev/null", O_RDWR);
    ::dup2(more ? in[0] : devNull, 0);
    ::dup2(out[1], 1);
    ::dup2(devNull, 2);
    // A sanitizer build keeps freed memory in quarantine (256 MB by default),
    // which would read as growth; a small one still catches use after free.
    std::string asan = "quarantine_size_mb=4";
    if (const char* given = ::getenv("ASAN_OPTIONS")) asan = std::string(given) + ":" + asan;
    ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  // A write into the pipe after the program is gone must fail, not kill the test.
  ::signal(SIGPIPE, SIG_IGN);
  ::close(out[1]);
  if (more) {
    ::close(in[0]);
    ::fcntl(in[1], F_SETFL, O_NONBLOCK);
  }
  StreamRun r;
  std::string_view pending;
  std::size_t sent = 0;
  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  while (r.Out.size() < wantOut && std::chrono::steady_clock::now() < deadline) {
    pollfd fds[2] = {{out[0], POLLIN, 0}, {more ? in[1] : -1, POLLOUT, 0}};
    if (::poll(fds, 2, 50) < 0) break;
    if (fds[0].revents != 0) {
      char buf[65536];
      const ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n <= 0) {
        r.Ended = true;
        break;
      }
      r.Out.append(buf, static_cast<std::size_t>(n));
    }
    if (more && (fds[1].revents & POLLOUT) != 0) {
      if (sent == pending.size()) {
        pending = more();
        sent = 0;
      }
      const ssize_t n = ::write(in[1], pending.data() + sent, pending.size() - sent);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
        r.In += static_cast<std::size_t>(n);
      }
    }
  }
  r.MaxRssKb = PeakRssKb(pid);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(out[0]);
  if (more) ::close(in[1]);
  return r;
}

}  // namespace ordax::test
