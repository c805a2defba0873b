#include "engine/count_direction.h"

namespace ordax {

bool PressDirection(RallyState& s, DirectionButtons& buttons, Integer value) {
  if (s.CountDir == value) return false;
  buttons.Down = value;
  buttons.NeutralCaptionRed = value == 0;
  s.CountDir = value;
  return true;
}

}  // namespace ordax
