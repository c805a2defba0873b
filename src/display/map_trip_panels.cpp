/*
 * Registers one page's set of map-point panels in the view and writes their captions from the
 * rally state, which it only reads.
 */
#include "display/map_trip_panels.h"

#include "display/panel_text.h"
#include "engine/display_rules.h"
#include "engine/text.h"

namespace ordax {

MapTripPanels::MapTripPanels(ViewSet& view, const Names& names)
    : view_(view),
      mapTrip_(view.Add(names.MapTrip, Design("0.00 ", kWhite))),
      trgMap_(view.Add(names.TrgMap, Design("0.00 ", kSilver))),
      stack_(view.Add(names.MapTripStack, Design("0.00 ", kSilver))),
      distToMap_(view.Add(names.DistToMap, Design("-0.00 ", kYellow))),
      total1_(view.Add(names.TotalTrip1, Design("0.0"))),
      total2_(view.Add(names.TotalTrip2, Design("0.0"))) {}

void MapTripPanels::Write(const RallyData& s) {
  // Cut to the display value before the subtraction below, so the distance to go agrees with the
  // figures on the panels: target 2.50 and trip 2.62 give -0.12 in orange.
  const Extended mapTrip = TenMetreValue(s.MapTrip / s.MapK);
  view_.SetCaption(mapTrip_, Format("%.2f ", {mapTrip}));
  if (s.MapTrgDist > 0) {
    // An overshoot shows with a minus sign, in orange.
    const Extended toGo = s.MapTrgDist - mapTrip;
    view_.SetCaption(trgMap_, KmText(s.MapTrgDist));
    view_.SetColor(distToMap_, toGo >= 0 ? kYellow : kOrange);
    view_.SetCaption(distToMap_, KmText(toGo));
  } else {
    // Without a target above zero both panels go blank; the distance panel keeps its last colour.
    view_.SetCaption(trgMap_, "");
    view_.SetCaption(distToMap_, "");
  }
  view_.SetCaption(stack_, TenMetreText(s.MapTripStack / s.MapK));
  view_.SetCaption(total1_, Format("%.1f", {HundredMetreValue(s.TotalTrip1)}));
  view_.SetCaption(total2_, Format("%.1f", {HundredMetreValue(s.TotalTrip2)}));
}

}  // namespace ordax
