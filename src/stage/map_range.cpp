/*
 * Steps the stage map's range under FixLock, one notch per call.
 */
#include "stage/map_range.h"

namespace ordax {

bool SpeedButtonWClick(StageContext& ctx) {
  const FixGuard guard(ctx.State);
  Extended& scale = ctx.State.StageMapScale;
  if (scale == 200) {
    // The else-if chain keeps this to one step: 200 becomes 500 and is not tested again.
    scale = 500;
  } else if (scale == 500) {
    scale = 1000;
  } else {
    return false;
  }
  return true;
}

bool SpeedButtonZClick(StageContext& ctx) {
  const FixGuard guard(ctx.State);
  Extended& scale = ctx.State.StageMapScale;
  if (scale == 500) {
    scale = 200;
  } else if (scale == 1000) {
    scale = 500;
  } else {
    return false;
  }
  return true;
}

}  // namespace ordax
