#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace ordax::test {

// One ordax-gpssim child with its pty linked at `link` and its event log beside
// it. The child is ended when this object goes, also when a test fails, and it
// ends by itself should the test program die first.
class SimProcess {
 public:
  SimProcess(std::string link, std::string log, std::vector<std::string> extraArgs);
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // True once the child runs and its link exists.
  bool Started() const { return started_; }
  const std::string& Link() const { return link_; }
  pid_t Pid() const { return pid_; }

  // The event log, one entry a line ("<ms> <event> <text>").
  std::vector<std::string> Log() const;
  // The text of every entry of `event` ("rx", "tx", ...), in order.
  std::vector<std::string> Events(const std::string& event) const;
  // Runs the Qt event loop until the log shows `event` with text containing
  // `text` `count` times; false after `timeout`.
  bool WaitFor(const std::string& event, const std::string& text, std::size_t count,
               std::chrono::milliseconds timeout) const;
  // CPU time the child has used, in clock ticks.
  long CpuTicks() const;

  void Stop();

 private:
  std::string link_;
  std::string log_;
  pid_t pid_ = -1;
  bool started_ = false;
};

// Where CMake put the simulator.
std::string GpsSimPath();

}  // namespace ordax::test
