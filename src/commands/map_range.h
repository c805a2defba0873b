#pragma once

#include "engine/rally_state.h"

namespace ordax {

// "w" and "z" (and the keys W and Z): StageMapScale one step wider (200 -> 500
// -> 1000) or narrower (1000 -> 500 -> 200). A range outside these three is
// left as it is, as are the ends.
void SpeedButtonWClick(const FixGuard& g);
void SpeedButtonZClick(const FixGuard& g);

}  // namespace ordax
