/*
 * Each handler works on the rally state under one FixGuard. The map point and mark handlers read
 * the PC clock before locking and return false without a connected receiver, while the trip resets
 * zero their total whether or not one is connected.
 */
#include "stage/map_mark_commands.h"

#include "engine/requests.h"
#include "stage/flash_start.h"
#include "stage/map_point_request.h"

namespace ordax {

bool SpeedButtonSsMapClick(StageContext& ctx) {
  const Timestamp now = ctx.PcClock.Now();
  const FixGuard guard(ctx.State);
  if (!ctx.State.GpsConnected) return false;
  RequestStgMapPoint(guard, ctx, now);
  return true;
}

bool SpeedButtonMarkClick(StageContext& ctx) {
  const Timestamp now = ctx.PcClock.Now();
  const FixGuard guard(ctx.State);
  if (!ctx.State.GpsConnected) return false;
  StartFlash(guard, ctx.View, "SpeedButtonMark", &RallyData::MarkButtonCount, false);
  RequestMark(guard, now);
  return true;
}

bool SpeedButtonTrip1Click(StageContext& ctx) {
  const FixGuard guard(ctx.State);
  ctx.State.TotalTrip1 = 0;
  return true;
}

bool SpeedButtonTrip2Click(StageContext& ctx) {
  const FixGuard guard(ctx.State);
  ctx.State.TotalTrip2 = 0;
  return true;
}

}  // namespace ordax
