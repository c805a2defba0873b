/*
 * Sets the clock-derived fields through the caller's guard; seconds are dropped, so a start at
 * 14:05:48 gives a TcStartTime of 50700.
 */
#include "engine/startup.h"

namespace ordax {

void InitRallyStateAtStartup(const FixGuard& g, Clock& clock) {
  RallyData& s = g.State();
  s.TimeZoneBias = clock.TimeZoneBias();
  const LocalDateTime now = DecodeDateTime(clock.Now());
  s.TcStartHour = now.Hour;
  s.TcStartMin = now.Minute;
  s.TcStartTime = static_cast<Extended>(now.Hour) * 3600 + static_cast<Extended>(now.Minute) * 60;
}

}  // namespace ordax
