#pragma once

#include "engine/rally_state.h"

namespace ordax {

// Which of the three direction buttons ("+", "N", "-") is down, and whether the
// "N" caption is red. The window applies it; the logic lives here.
struct DirectionButtons {
  Integer Down = 1;
  bool NeutralCaptionRed = false;
};

// Presses the button of `value` (+1, 0, -1). Returns false, changing nothing,
// when that direction is already set. Call with FixLock held.
bool PressDirection(RallyState& s, DirectionButtons& buttons, Integer value);

inline bool SpeedButtonPlusClick(RallyState& s, DirectionButtons& b) {
  return PressDirection(s, b, 1);
}
inline bool SpeedButtonNeutralClick(RallyState& s, DirectionButtons& b) {
  return PressDirection(s, b, 0);
}
inline bool SpeedButtonMinusClick(RallyState& s, DirectionButtons& b) {
  return PressDirection(s, b, -1);
}

}  // namespace ordax
