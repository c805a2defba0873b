#pragma once

#include "commands/command_context.h"

namespace ordax {

// The Recc page's four buttons. Each returns whether it acted.

// SpeedButtonSsSta2Click: the map range goes to 200 m in any case; with a
// receiver, no run recording and no stage armed or running, a run starts: its
// distance and the path from the current fix, "<<RECC STA>>" with a map link,
// a trip leg and a map point so that both legs begin at the start line, the
// three buttons hidden for their flash, then the reference path lookup.
bool SpeedButtonSsSta2Click(CommandContext& ctx);
// SpeedButtonSsFin2Click: with a receiver and a run recording, the finish
// request (the next fix ends the run and hands over its path) with a map point.
bool SpeedButtonSsFin2Click(CommandContext& ctx);
// SpeedButtonReccMapClick: with a receiver, a map point; the button hides.
bool SpeedButtonReccMapClick(CommandContext& ctx);
// SpeedButtonTripClick: with a receiver, a trip leg; the button hides.
bool SpeedButtonTripClick(CommandContext& ctx);

}  // namespace ordax
