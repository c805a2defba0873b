/*
 * Handles presses that need only a moment under FixLock: map point and mark are refused without a
 * receiver, while the trip resets work regardless.
 */
#include "commands/map_mark_commands.h"

#include "commands/flash_start.h"
#include "commands/map_point_request.h"
#include "engine/requests.h"

namespace ordax {

bool SpeedButtonSsMapClick(CommandContext& ctx) {
  // Taken ahead of the lock, so a wait for it does not delay the recorded press.
  const Timestamp now = ctx.PcClock.Now();
  const FixGuard guard(ctx.State);
  if (!ctx.State.GpsConnected) return false;
  RequestStgMapPoint(guard, ctx, now);
  return true;
}

bool SpeedButtonMarkClick(CommandContext& ctx) {
  const Timestamp now = ctx.PcClock.Now();
  const FixGuard guard(ctx.State);
  if (!ctx.State.GpsConnected) return false;
  StartFlash(guard, ctx.View, "SpeedButtonMark", &RallyData::MarkButtonCount, false);
  // Passes on the press time, not the time the lock was obtained.
  RequestMark(guard, now);
  return true;
}

bool SpeedButtonTrip1Click(CommandContext& ctx) {
  const FixGuard guard(ctx.State);
  ctx.State.TotalTrip1 = 0;
  return true;
}

bool SpeedButtonTrip2Click(CommandContext& ctx) {
  const FixGuard guard(ctx.State);
  ctx.State.TotalTrip2 = 0;
  return true;
}

}  // namespace ordax
