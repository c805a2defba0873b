/*
 * Tracks per thread which state's lock is held, and seeds the clock fields at startup.
 */
#include "engine/rally_state.h"

#include <cstdio>
#include <cstdlib>

namespace ordax {

namespace {
// The state this thread holds FixLock of, if any.
thread_local const RallyState* tHeld = nullptr;
}  // namespace

FixGuard::FixGuard(RallyState& s) : s_(s), outer_(tHeld) {
  // Must precede lock(), as relocking a std::mutex on its owning thread is undefined.
  if (tHeld == &s) {
    std::fputs("ordax: FixLock taken twice on one thread\n", stderr);
    std::abort();
  }
  s_.FixLock.lock();
  tHeld = &s_;
}

FixGuard::~FixGuard() {
  // Nested guards on different states must unwind in reverse order.
  tHeld = outer_;
  s_.FixLock.unlock();
}

void InitRallyStateAtStartup(const FixGuard& g, Clock& clock) {
  RallyData& s = g.State();
  s.TimeZoneBias = clock.TimeZoneBias();
  const LocalDateTime now = DecodeDateTime(clock.Now());
  s.TcStartHour = now.Hour;
  s.TcStartMin = now.Minute;
  // 14:35 gives 52500; the seconds are dropped.
  s.TcStartTime = static_cast<Extended>(now.Hour) * 3600 + static_cast<Extended>(now.Minute) * 60;
}

}  // namespace ordax
