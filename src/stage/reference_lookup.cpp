/*
 * Copies the position out under FixLock and searches the data folder after releasing it, so slow
 * file reading does not hold up the receive thread.
 */
#include "stage/reference_lookup.h"

#include <string>

#include "files/reference_path_file.h"

namespace ordax {

void LoadReferenceHere(StageContext& ctx) {
  if (ctx.Files.DataFolder.empty()) return;
  Extended lat = 0, lon = 0, radius = 0;
  {
    // One guard for all three values, so latitude and longitude belong together.
    const FixGuard guard(ctx.State);
    lat = ctx.State.GpsLat;
    lon = ctx.State.GpsLon;
    radius = ctx.State.EarthRadius;
  }
  std::string error;
  if (!LoadReferencePath(ctx.Reference, ctx.Files.DataFolder, lat, lon, radius, error)) {
    ctx.Errors.ShowError(error);
  }
}

void Panel11DblClick(StageContext& ctx) {
  ctx.Reference.RefCount = 0;
  ctx.Reference.RefIndex = 0;
}

}  // namespace ordax
