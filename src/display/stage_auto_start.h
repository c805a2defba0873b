#pragma once

#include "engine/count_direction.h"
#include "engine/rally_state.h"
#include "engine/recorder.h"
#include "platform/timestamp.h"

namespace ordax {

// Starts an armed stage (SsPhase 1) at the first tick whose last fix shows the
// start hour and minute: clears the stage and map trips (and the TC trip under
// FIA rules), counts up, takes the start position, logs "<<SS STA>>", starts the
// stage path with its first point and sets SsPhase 2. Only the hour and minute
// are compared: neither the seconds nor the fix status nor the link enter it.
// `now` is the PC clock, for the first path point. Returns whether it started.
bool StartArmedStage(const FixGuard& g, Recorder& rec, DirectionButtons& buttons, Timestamp now);

}  // namespace ordax
