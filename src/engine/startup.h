#pragma once

#include "engine/rally_state.h"
#include "platform/clock.h"

namespace ordax {

// What program start does to the fresh rally state before anything else reads
// it: the operating system's time-zone bias, and the TC start at the PC clock's
// current hour and minute.
void InitRallyStateAtStartup(const FixGuard& g, Clock& clock);

}  // namespace ordax
