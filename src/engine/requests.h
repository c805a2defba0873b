#pragma once

#include "engine/rally_state.h"

namespace ordax {

// The buttons that act at the moment of the press stamp the PC time and raise a
// request; the next $GPRMC places the event between its two fixes. A second
// press before that fix replaces the press time.
inline void RequestMark(const FixGuard& g, Timestamp now) {
  RallyData& s = g.State();
  s.MarkPressTime = now;
  s.MarkRequest = true;
}
inline void RequestMapPoint(const FixGuard& g, Timestamp now) {
  RallyData& s = g.State();
  s.MapPressTime = now;
  s.MapRequest = true;
}
inline void RequestTripReset(const FixGuard& g, Timestamp now) {
  RallyData& s = g.State();
  s.TripPressTime = now;
  s.TripRequest = true;
}
inline void RequestSsFinish(const FixGuard& g, Timestamp now) {
  RallyData& s = g.State();
  s.SsFinPressTime = now;
  s.SsFinRequest = true;
}
inline void RequestReccFinish(const FixGuard& g, Timestamp now) {
  RallyData& s = g.State();
  s.ReccFinPressTime = now;
  s.ReccFinRequest = true;
}

}  // namespace ordax
