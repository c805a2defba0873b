#pragma once

namespace ordax {

// A short beep: the window plays one through Qt Multimedia, or rings the
// system bell where that is missing; the replay notes it in its output.
class Beeper {
 public:
  virtual ~Beeper() = default;
  virtual void Beep() = 0;
};

}  // namespace ordax
