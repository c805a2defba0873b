/*
 * Runs the recce page: start, finish, map point and trip leg. ReccOn gates the run, since start
 * needs it off and finish needs it running. Each handler reads the clock once before locking, so
 * all requests of one press carry the same time.
 */
#include "commands/recce_commands.h"

#include "commands/command_context.h"
#include "commands/map_commands.h"
#include "engine/requests.h"
#include "engine/text.h"

namespace ordax {

bool SpeedButtonSsSta2Click(CommandContext& ctx) {
  const Timestamp now = ctx.PcClock.Now();
  {
    const FixGuard guard(ctx.State);
    RallyData& s = ctx.State;
    // Stands before the check, so the range changes even when the start is refused.
    s.StageMapScale = 200;
    if (!s.GpsConnected || s.ReccOn != kReccOff || s.SsPhase != kSsLiaison) return false;
    s.ReccOn = kReccRunning;
    s.ReccTrip = 0;
    // Emptied before the sample below, so that the new run's path begins at the current fix.
    s.PathCount = 0;
    SampleReccPoint(s, ctx.Path, now);
    ctx.Log.LogEvent("<<RECC STA>>",
                     Format("%.2d:%.2d:%.2d (%.1fm)", s.GpsHour, s.GpsMin, s.GpsSec, s.GpsAlt), "",
                     "RECC SAT", s.GpsLat, s.GpsLon);
    StartFlash(guard, ctx.View, "SpeedButtonSsSta2", &RallyData::ReccStaButtonCount, false);
    RequestTripLeg(guard, ctx, now);
    RequestReccMapPoint(guard, ctx, now);
  }
  // Must stay outside the block above: the lookup takes FixLock itself.
  LoadReferenceHere(ctx);
  return true;
}

bool SpeedButtonSsFin2Click(CommandContext& ctx) {
  const Timestamp now = ctx.PcClock.Now();
  const FixGuard guard(ctx.State);
  RallyData& s = ctx.State;
  if (!s.GpsConnected || s.ReccOn != kReccRunning) return false;
  // Unlike at the start, a refused finish leaves the range alone.
  s.StageMapScale = 500;
  RequestReccFinish(guard, now);
  StartFlash(guard, ctx.View, "SpeedButtonSsFin2", &RallyData::ReccFinButtonCount, false);
  RequestReccMapPoint(guard, ctx, now);
  return true;
}

bool SpeedButtonReccMapClick(CommandContext& ctx) {
  const Timestamp now = ctx.PcClock.Now();
  const FixGuard guard(ctx.State);
  if (!ctx.State.GpsConnected) return false;
  RequestReccMapPoint(guard, ctx, now);
  return true;
}

bool SpeedButtonTripClick(CommandContext& ctx) {
  const Timestamp now = ctx.PcClock.Now();
  const FixGuard guard(ctx.State);
  if (!ctx.State.GpsConnected) return false;
  RequestTripLeg(guard, ctx, now);
  return true;
}

}  // namespace ordax
