#pragma once

#include "display/map_draw_list.h"

namespace ordax {

// The two paint boxes of the stage map: PaintBoxSS on the Stg page and
// PaintBoxRecc on the Recc page.
enum class MapBox { Ss, Recc };

// The stage map's part of a refresh tick: draws the box at once, not merely
// scheduling a repaint. Called on the main thread without FixLock held; the map
// takes the lock itself while it copies what it draws.
class StageMapStep {
 public:
  virtual ~StageMapStep() = default;
  virtual void DrawStageMap(MapBox box) = 0;
};

// Where the stage map is painted: the window paints a draw list off-screen and
// puts the whole image on the box in one go, so a box never shows half a map.
class MapCanvas {
 public:
  virtual ~MapCanvas() = default;
  virtual void Paint(MapBox box, const MapDrawList& list) = 0;
};

}  // namespace ordax
