#pragma once

#include <string_view>

#include "display/view_set.h"
#include "engine/rally_state.h"

namespace ordax {

// The map-point panels and the two total trips. The Stg page and the Recc page
// each have a set under their own names, written by the same rules. Map
// distances are shown in road-book km: divided by MapK before the display cut.
class MapTripPanels {
 public:
  struct Names {
    std::string_view MapTrip, TrgMap, MapTripStack, DistToMap, TotalTrip1, TotalTrip2;
  };
  static constexpr Names kStgNames{"PanelMapTrip",   "PanelTrgMap",     "PanelMapTripStack",
                                   "PanelDistToMap", "LabelTotalTrip1", "LabelTotalTrip2"};
  static constexpr Names kReccNames{"PanelMapTrip2",   "PanelTrgMap2",     "PanelMapTripStack2",
                                    "PanelDistToMap2", "LabelTotalTrip12", "LabelTotalTrip22"};

  MapTripPanels(ViewSet& view, const Names& names);

  void Write(const RallyData& s);

 private:
  ViewSet& view_;
  ViewSet::Id mapTrip_, trgMap_, stack_, distToMap_, total1_, total2_;
};

}  // namespace ordax
