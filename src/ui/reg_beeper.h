#pragma once

#include <memory>

#include "regularity/beeper.h"

namespace ordax {

// The zone's beep: a short 880 Hz tone through Qt Multimedia where the build
// has it, else the system bell. The tone is made on the first beep, so a run
// without a zone never opens the sound device.
class RegBeeper final : public Beeper {
 public:
  RegBeeper();
  ~RegBeeper() override;
  RegBeeper(const RegBeeper&) = delete;
  RegBeeper& operator=(const RegBeeper&) = delete;

  void Beep() override;
  // Whether the tone plays through Qt Multimedia rather than the bell.
  static bool HasSound();

 private:
  // The tone and its player; the same layout whether or not the build has
  // Qt Multimedia, which only this class's own file knows.
  struct Sound;
  std::unique_ptr<Sound> sound_;
};

}  // namespace ordax
