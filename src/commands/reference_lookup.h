#pragma once

#include <string>

#include "commands/command_context.h"

namespace ordax {

// A double click on either map box: unless a reference path is loaded, loads
// the one that starts near the car from the data folder. A file that cannot be
// read is shown on `errors`. Takes FixLock for the car's position only, not
// while it reads the folder.
void PaintBoxSSDblClick(RallyState& state, ReferencePath& ref, const std::string& dataFolder,
                        MessageSink& errors);

// Looks for a reference path that starts near the car, unless one is loaded
// (PaintBoxSSDblClick, on the context). A file that cannot be read is shown on
// ctx.Errors. Without a data folder there is nothing to look through. Main
// thread; never call it with FixLock held, as it takes the lock.
void LoadReferenceHere(CommandContext& ctx);

}  // namespace ordax
