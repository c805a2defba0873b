#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace ordax::test {

// A private X server (Xvfb) for the end-to-end tests, started before the test
// program's QGuiApplication so that it can grab the screen.
class PrivateDisplay {
 public:
  // Starts Xvfb with one screen of `size` ("1024x600") on a free display number.
  explicit PrivateDisplay(const std::string& size);
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  bool Started() const { return !name_.empty(); }
  // ":N", the value of DISPLAY.
  const std::string& Name() const { return name_; }
  // Why it did not start.
  const std::string& Problem() const { return problem_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string problem_;
};

// A window manager (openbox) on a private X server, as a car PC's desktop has
// one: the window tests run also under it. Started once it has taken the
// screen (the root window names it in _NET_SUPPORTING_WM_CHECK).
class PrivateWindowManager {
 public:
  explicit PrivateWindowManager(const std::string& display);
  ~PrivateWindowManager();
  PrivateWindowManager(const PrivateWindowManager&) = delete;
  PrivateWindowManager& operator=(const PrivateWindowManager&) = delete;

  bool Started() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }

 private:
  pid_t pid_ = -1;
  std::string problem_;
};

// Whether a window manager runs on `display` now.
bool WindowManagerRuns(const std::string& display);

// Starts the X server for a test program's main, and with ORDAX_TEST_WM=openbox
// in the environment the window manager on it. Null, with `problem` said on
// stderr, when either cannot be had: the tests then skip.
std::unique_ptr<PrivateDisplay> StartTestDisplay(const std::string& size,
                                                 std::unique_ptr<PrivateWindowManager>& wm);

// The display the test program runs on; null when none could be started.
PrivateDisplay* TestDisplay();

// The full name of the program `name` on PATH; empty when it is not there.
std::string FindProgram(const std::string& name);

}  // namespace ordax::test
