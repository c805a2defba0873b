#pragma once

#include "commands/command_context.h"

namespace ordax {

// The Stg page's buttons that act at the moment of the press, and the two
// total-trip resets of both pages. Each returns whether it acted.

// SpeedButtonSsMapClick: with a receiver, a map point (the "Map" indicator).
bool SpeedButtonSsMapClick(CommandContext& ctx);
// SpeedButtonMarkClick: with a receiver, a mark; the button hides for its flash.
bool SpeedButtonMarkClick(CommandContext& ctx);
// SpeedButtonTrip1Click (SpeedButtonTrip1, SpeedButtonTrip12) and
// SpeedButtonTrip2Click (SpeedButtonTrip2, SpeedButtonTrip22): at any time.
bool SpeedButtonTrip1Click(CommandContext& ctx);
bool SpeedButtonTrip2Click(CommandContext& ctx);

}  // namespace ordax
