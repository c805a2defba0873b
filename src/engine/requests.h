#pragma once

#include "engine/rally_state.h"

namespace ordax {

// The buttons that act at the moment of the press stamp the PC time and raise a
// request; the next $GPRMC places the event between its two fixes. A second
// press before that fix replaces the press time. Call with FixLock held.
inline void RequestMark(RallyState& s, Timestamp now) {
  s.MarkPressTime = now;
  s.MarkRequest = true;
}
inline void RequestMapPoint(RallyState& s, Timestamp now) {
  s.MapPressTime = now;
  s.MapRequest = true;
}
inline void RequestTripReset(RallyState& s, Timestamp now) {
  s.TripPressTime = now;
  s.TripRequest = true;
}
inline void RequestSsFinish(RallyState& s, Timestamp now) {
  s.SsFinPressTime = now;
  s.SsFinRequest = true;
}
inline void RequestReccFinish(RallyState& s, Timestamp now) {
  s.ReccFinPressTime = now;
  s.ReccFinRequest = true;
}

}  // namespace ordax
