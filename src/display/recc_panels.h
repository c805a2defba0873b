#pragma once

#include "display/map_trip_panels.h"
#include "display/view_set.h"
#include "engine/rally_state.h"

namespace ordax {

// The Recc page: the distance of the recorded run with its recording mark
// ShapeRec, the map-point panels and total trips, and the trip meter with its
// last two legs. The stage map is drawn between the two halves.
class ReccPanels {
 public:
  explicit ReccPanels(ViewSet& view);

  // Everything before the map: the run, its mark, the map panels and totals.
  void WriteBeforeMap(const RallyData& s);
  // After the map: PanelTrip0, the trip meter the popup mirrors, and its legs.
  void WriteTrips(const RallyData& s);

 private:
  ViewSet& view_;
  ViewSet::Id reccTrip_, shapeRec_;
  MapTripPanels map_;
  ViewSet::Id trip0_, trip1_, trip2_;
};

}  // namespace ordax
