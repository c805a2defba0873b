#pragma once

#include "commands/command_context.h"

namespace ordax {

// SpeedButtonFinClick (SpeedButtonFin and the tall SpeedButtonFin2): only with
// a receiver and a running stage. The map range back to 500 m, the "Finish"
// indicator, the finish request stamped now (a second press before the next
// fix only renews the time) and a map point. Returns whether it acted.
bool SpeedButtonFinClick(CommandContext& ctx);

}  // namespace ordax
