#pragma once

#include <sys/types.h>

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

// The display the test program runs on; null when none could be started.
PrivateDisplay* TestDisplay();

// The full name of the program `name` on PATH; empty when it is not there.
std::string FindProgram(const std::string& name);

}  // namespace ordax::test
