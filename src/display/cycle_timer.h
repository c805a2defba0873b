#pragma once

namespace ordax {

// TimerCycle, the window's 50 ms timer that runs the refresh tick. A tick stops
// it first and starts it again last, also after a failure, so that ticks never
// overlap and the 50 ms count again from the end of each tick.
class CycleTimer {
 public:
  static constexpr int kIntervalMs = 50;

  virtual ~CycleTimer() = default;
  virtual void StopCycle() = 0;
  virtual void StartCycle() = 0;
};

}  // namespace ordax
