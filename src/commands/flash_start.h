#pragma once

#include <string_view>

#include "display/view_set.h"
#include "engine/rally_state.h"

namespace ordax {

// Starts the short flash of a control: its counter at 10 and the control in its
// flash state, an event panel shown or a pressed button hidden. The refresh tick
// counts the flash down and puts the control back (display/flash_table.h).
// A view without the control has nothing to show and only gets the counter.
void StartFlash(const FixGuard& g, ViewSet& view, std::string_view control,
                Integer RallyData::*counter, bool shown);

// The same as StartFlash for the "Start" / "Finish" indicator PanelSs, which
// changes its caption and colour with the command.
void StartSsPanelFlash(const FixGuard& g, ViewSet& view, std::string_view caption, Rgb background);

}  // namespace ordax
