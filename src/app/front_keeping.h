#pragma once

#include "engine/rally_state.h"

namespace ordax {

// Whether the window is to be kept in front of every other program: while a
// special stage runs (SsPhase 2) or a recce is driven (ReccOn 1), so that a tap
// meant for the tripmaster never lands elsewhere, and never while it is
// minimised, which the co-driver did on purpose. Not in a liaison.
bool KeepsFront(Integer ssPhase, Integer reccOn, bool minimised);

// What TimerChkActv sees each second.
struct FrontCheck {
  Integer SsPhase = kSsLiaison;
  Integer ReccOn = kReccOff;
  bool Minimised = false;
  // The deactivation handler is bringing the window back already.
  bool ForegroundBusy = false;
  // One of this program's windows (the main window, the trip popup, a keypad
  // dialog) is the active one: the co-driver is with us, nothing to do.
  bool Active = false;
};

// Whether TimerChkActvTimer brings the window to the front.
bool TimerChkActvRaises(const FrontCheck& check);

}  // namespace ordax
