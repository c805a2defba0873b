#pragma once

#include <array>

#include "display/map_draw_list.h"
#include "display/map_snapshot.h"
#include "display/map_step.h"
#include "engine/rally_state.h"
#include "record/mark_ring.h"
#include "record/reference_path.h"

namespace ordax {

// The stage map of both paint boxes, PaintBoxSS on the Stg page and
// PaintBoxRecc on the Recc page. A drawing copies what it needs under FixLock,
// moves the reference search on, builds the draw list and hands it to the
// canvas, unless it is the very map the box shows already. Main thread only,
// like the reference path and the waypoints it reads without the lock.
class StageMap final : public StageMapStep {
 public:
  // `canvas` null: nothing is painted until one is set.
  StageMap(RallyState& state, const MarkRing& marks, const WayPoints& ways, ReferencePath& ref,
           MapCanvas* canvas);

  // Where the maps are painted; a new canvas shows nothing yet.
  void SetCanvas(MapCanvas* canvas);
  MapCanvas* Canvas() const { return canvas_; }

  // PanelHeadUp: lowered is heading-up, raised north-up. Read at each drawing.
  void SetHeadUp(bool headUp) { headUp_ = headUp; }
  bool HeadUp() const { return headUp_; }
  // The box sizes in pixels; they start at the design sizes, 345 x 248 and
  // 459 x 459.
  void SetBoxSize(MapBox box, int width, int height);
  // The system's button-face colour, the map's background and text cells.
  void SetButtonFace(Rgb colour) { buttonFace_ = colour; }

  // The tick's halves (StageMapStep). Draw paints only a map that differs from
  // the one the box shows.
  void Take(const FixGuard& lock, MapBox box) override;
  void Draw(MapBox box) override;

  // PaintBoxSSPaint, for either box, outside the tick (the box was resized or
  // exposed): takes FixLock for the copy and paints now, changed or not.
  void DrawStageMap(MapBox box);

 private:
  struct Size {
    int Width = 0;
    int Height = 0;
  };
  void Build(MapBox box);
  void Paint(MapBox box);

  RallyState& state_;
  const MarkRing& marks_;
  const WayPoints& ways_;
  ReferencePath& ref_;
  MapCanvas* canvas_;
  bool headUp_ = true;
  Rgb buttonFace_ = kDefaultButtonFace;
  std::array<Size, 2> sizes_{{{345, 248}, {459, 459}}};
  // Kept between drawings so that a refresh reuses their storage.
  MapSnapshot snapshot_;
  MapDrawList list_;
  // What each box shows, to tell a map that changed from one that did not.
  std::array<MapDrawList, 2> shown_;
};

}  // namespace ordax
