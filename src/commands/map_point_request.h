#pragma once

#include "commands/command_context.h"
#include "engine/rally_state.h"

namespace ordax {

// The map-point request of the Stg page, which the SS start, finish and TC
// commands issue too: press time and flag, and the "Map" indicator
// PanelSSMapEvent shown for its flash.
void RequestStgMapPoint(const FixGuard& g, CommandContext& ctx, Timestamp now);

// The same request from the Recc page, whose feedback is its own button
// SpeedButtonReccMap hidden for the flash.
void RequestReccMapPoint(const FixGuard& g, CommandContext& ctx, Timestamp now);

// A trip leg from the Recc page: the request, with SpeedButtonTrip hidden for
// its flash.
void RequestTripLeg(const FixGuard& g, CommandContext& ctx, Timestamp now);

}  // namespace ordax
