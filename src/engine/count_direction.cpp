/*
 * Keeps the shared count direction and the caller's button state in step, under the held FixLock.
 */
#include "engine/count_direction.h"

namespace ordax {

bool PressDirection(const FixGuard& g, DirectionButtons& buttons, Integer value) {
  RallyData& s = g.State();
  if (s.CountDir == value) return false;
  buttons.Down = value;
  buttons.NeutralCaptionRed = value == 0;
  s.CountDir = value;
  return true;
}

}  // namespace ordax
