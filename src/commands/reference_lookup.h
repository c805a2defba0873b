#pragma once

#include "commands/command_context.h"

namespace ordax {

// Looks for a reference path that starts near the car, unless one is loaded
// (PaintBoxSSDblClick of the stage map, on the context). A file that cannot be
// read is shown on ctx.Errors. Without a data folder there is nothing to look
// through. Main thread; never call it with FixLock held, as it takes the lock.
void LoadReferenceHere(CommandContext& ctx);

}  // namespace ordax
