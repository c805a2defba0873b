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
// when that direction is already set.
bool PressDirection(const FixGuard& g, DirectionButtons& buttons, Integer value);

inline bool SpeedButtonPlusClick(const FixGuard& g, DirectionButtons& b) {
  return PressDirection(g, b, 1);
}
inline bool SpeedButtonNeutralClick(const FixGuard& g, DirectionButtons& b) {
  return PressDirection(g, b, 0);
}
inline bool SpeedButtonMinusClick(const FixGuard& g, DirectionButtons& b) {
  return PressDirection(g, b, -1);
}

}  // namespace ordax
