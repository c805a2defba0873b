/*
 * Pairs an engine request with the flash of the control it belongs to. The caller passes its own
 * FixGuard, so both happen under one lock.
 */
#include "stage/map_point_request.h"

#include "engine/requests.h"
#include "stage/flash_start.h"

namespace ordax {

void RequestStgMapPoint(const FixGuard& g, StageContext& ctx, Timestamp now) {
  RequestMapPoint(g, now);
  StartFlash(g, ctx.View, "PanelSSMapEvent", &RallyData::MapPanelCount, true);
}

void RequestReccMapPoint(const FixGuard& g, StageContext& ctx, Timestamp now) {
  RequestMapPoint(g, now);
  // Counts in MapPanelCount, the same counter that the stage page's flash uses.
  StartFlash(g, ctx.View, "SpeedButtonReccMap", &RallyData::MapPanelCount, false);
}

void RequestTripLeg(const FixGuard& g, StageContext& ctx, Timestamp now) {
  RequestTripReset(g, now);
  StartFlash(g, ctx.View, "SpeedButtonTrip", &RallyData::TripButtonCount, false);
}

}  // namespace ordax
