/*
 * Asks for the finish of a running stage (phase 2) and returns false in any other phase or without
 * a receiver. The finish and its map point share one clock time, read before locking.
 */
#include "stage/ss_finish.h"

#include "engine/requests.h"
#include "stage/flash_start.h"
#include "stage/map_point_request.h"

namespace ordax {

bool SpeedButtonFinClick(StageContext& ctx) {
  const Timestamp now = ctx.PcClock.Now();
  const FixGuard guard(ctx.State);
  RallyData& s = ctx.State;
  if (!s.GpsConnected || s.SsPhase != 2) return false;
  s.StageMapScale = 500;
  StartSsPanelFlash(guard, ctx.View, "Finish", kBlue);
  RequestSsFinish(guard, now);
  RequestStgMapPoint(guard, ctx, now);
  return true;
}

}  // namespace ordax
