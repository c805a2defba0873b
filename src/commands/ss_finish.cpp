/*
 * Handles the finish press of a running stage: under the fix lock it sets the map range, starts
 * the indicator and files the finish and map point requests.
 */
#include "commands/ss_finish.h"

#include "commands/flash_start.h"
#include "commands/map_point_request.h"
#include "engine/requests.h"

namespace ordax {

bool SpeedButtonFinClick(CommandContext& ctx) {
  // Taken before the lock, so a wait does not delay the finish time.
  const Timestamp now = ctx.PcClock.Now();
  const FixGuard guard(ctx.State);
  RallyData& s = ctx.State;
  if (!s.GpsConnected || s.SsPhase != kSsRunning) return false;
  s.StageMapScale = 500;
  StartSsPanelFlash(guard, ctx.View, "Finish", kBlue);
  RequestSsFinish(guard, now);
  RequestStgMapPoint(guard, ctx, now);
  return true;
}

}  // namespace ordax
