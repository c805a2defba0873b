/*
 * Turns button presses on the map side into changes of the shared rally state, or into requests
 * stamped with the press time. The click handlers take FixLock themselves; the Request functions
 * and the range steps take a FixGuard reference instead, so that their caller must already hold
 * the lock. The reference lookup holds the lock just long enough to copy the position.
 */
#include "commands/map_commands.h"

#include "commands/command_context.h"
#include "engine/requests.h"
#include "files/reference_path_file.h"

namespace ordax {

bool SpeedButtonSsMapClick(CommandContext& ctx) {
  // Read before the guard, so that waiting for FixLock does not shift the press time.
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
  // Both flashes run on the one counter MarkButtonCount.
  StartFlash(guard, ctx.View, "SpeedButtonMark", &RallyData::MarkButtonCount, false);
  // The Big page's mark button flashes with it; the tick shows both again.
  StartFlash(guard, ctx.View, "SpeedButtonBigMark", &RallyData::MarkButtonCount, false);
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

void SpeedButtonWClick(const FixGuard& g) {
  Extended& scale = g.State().StageMapScale;
  // The else-if keeps a press to one step: 200 becomes 500 and is not tested again, so it does not
  // run on to 1000.
  if (scale == 200) {
    scale = 500;
  } else if (scale == 500) {
    scale = 1000;
  }
}

void SpeedButtonZClick(const FixGuard& g) {
  Extended& scale = g.State().StageMapScale;
  if (scale == 500) {
    scale = 200;
  } else if (scale == 1000) {
    scale = 500;
  }
}

void PaintBoxSSDblClick(RallyState& state, ReferencePath& ref, const std::string& dataFolder,
                        MessageSink& errors) {
  Extended lat = 0, lon = 0, radius = 0;
  {
    // Latitude, longitude and radius are copied under one lock, so they belong to the same state;
    // the inner block ends the lock before the files are read.
    FixGuard lock(state);
    lat = state.GpsLat;
    lon = state.GpsLon;
    radius = state.EarthRadius;
  }
  std::string error;
  if (!LoadReferencePath(ref, dataFolder, lat, lon, radius, error)) errors.ShowError(error);
}

void LoadReferenceHere(CommandContext& ctx) {
  if (ctx.Files.DataFolder.empty()) return;
  PaintBoxSSDblClick(ctx.State, ctx.Reference, ctx.Files.DataFolder, ctx.Errors);
}

}  // namespace ordax
