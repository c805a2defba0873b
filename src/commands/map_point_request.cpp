/*
 * Pairs each engine request with its visible feedback, under the lock the caller already holds.
 * The last StartFlash argument is true for an indicator that shows and false for a button that
 * hides.
 */
#include "commands/map_point_request.h"

#include "commands/flash_start.h"
#include "engine/requests.h"

namespace ordax {

void RequestStgMapPoint(const FixGuard& g, CommandContext& ctx, Timestamp now) {
  RequestMapPoint(g, now);
  StartFlash(g, ctx.View, "PanelSSMapEvent", &RallyData::MapPanelCount, true);
}

void RequestReccMapPoint(const FixGuard& g, CommandContext& ctx, Timestamp now) {
  RequestMapPoint(g, now);
  StartFlash(g, ctx.View, "SpeedButtonReccMap", &RallyData::MapPanelCount, false);
}

void RequestTripLeg(const FixGuard& g, CommandContext& ctx, Timestamp now) {
  RequestTripReset(g, now);
  StartFlash(g, ctx.View, "SpeedButtonTrip", &RallyData::TripButtonCount, false);
}

}  // namespace ordax
