/*
 * Steps the stage map's range through 200, 500 and 1000, one step per call, under the caller's
 * lock.
 */
#include "commands/map_range.h"

namespace ordax {

void SpeedButtonWClick(const FixGuard& g) {
  Extended& scale = g.State().StageMapScale;
  if (scale == 200) {
    scale = 500;
  } else if (scale == 500) {
    scale = 1000;
  }
}

void SpeedButtonZClick(const FixGuard& g) {
  Extended& scale = g.State().StageMapScale;
  if (scale == 500) {
    scale = 200;
  } else if (scale == 1000) {
    scale = 500;
  }
}

}  // namespace ordax
