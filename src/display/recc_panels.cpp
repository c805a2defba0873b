/*
 * Registers the Recc page's panels and fills them in two calls, with the map-point panels left to
 * a MapTripPanels under this page's own names.
 */
#include "display/recc_panels.h"

#include "display/panel_text.h"

namespace ordax {

ReccPanels::ReccPanels(ViewSet& view)
    : view_(view),
      reccTrip_(view.Add("PanelSStrip2", Design("0.00 ", kSilver))),
      shapeRec_(view.Add("ShapeRec", Design("", kBlack, false))),
      map_(view, MapTripPanels::kReccNames),
      trip0_(view.Add("PanelTrip0", Design("0.00 ", kWhite))),
      trip1_(view.Add("PanelTrip1", Design("0.00 ", kLightAqua))),
      trip2_(view.Add("PanelTrip2", Design("0.00 ", kSilver))) {}

void ReccPanels::WriteBeforeMap(const RallyData& s) {
  view_.SetCaption(reccTrip_, TenMetreText(s.ReccTrip));
  // Set on every write, so the mark goes out at the first refresh after ReccOn leaves
  // kReccRunning.
  view_.SetVisible(shapeRec_, s.ReccOn == kReccRunning);
  map_.Write(s);
}

void ReccPanels::WriteTrips(const RallyData& s) {
  view_.SetCaption(trip0_, TenMetreText(s.Trip));
  view_.SetCaption(trip1_, TenMetreText(s.Trip1));
  view_.SetCaption(trip2_, TenMetreText(s.Trip2));
}

}  // namespace ordax
