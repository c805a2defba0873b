/*
 * Looks up a reference path near the car, using a position copied under FixLock.
 */
#include "commands/reference_lookup.h"

#include "files/reference_path_file.h"

namespace ordax {

void PaintBoxSSDblClick(RallyState& state, ReferencePath& ref, const std::string& dataFolder,
                        MessageSink& errors) {
  Extended lat = 0, lon = 0, radius = 0;
  {
    // The block frees the lock before the folder is read, so a slow disk does not hold up other
    // users of the state.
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
