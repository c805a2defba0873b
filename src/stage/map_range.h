#pragma once

#include "stage/stage_context.h"

namespace ordax {

// The stage map's range buttons on the top bar, also the keys W and Z: "w"
// widens 200 -> 500 -> 1000 m, "z" narrows 1000 -> 500 -> 200 m; a range at
// the end of the scale, or none of the three, stays. Return whether it changed.
bool SpeedButtonWClick(StageContext& ctx);
bool SpeedButtonZClick(StageContext& ctx);

}  // namespace ordax
