// The Recc page (TabSheetSS): the trip meter with its last two legs, the
// distance of the recorded run and its recording mark, the map-point figures,
// the total trips, the run's buttons and the large stage map.
#include <QToolButton>

#include "ui/control_builder.h"
#include "ui/paint_box.h"
#include "ui/panel_label.h"
#include "ui/shape_circle.h"
#include "ui/window_pages.h"

namespace ordax {

// Rectangles are left, top, width and height in design pixels. The figures stand on the left, the
// four large buttons below them and the map on the right, and the numbers depend on each other:
// widening one control can cover its neighbour.
void BuildReccPage(ControlBuilder& b) {
  constexpr Qt::Alignment kRight = Qt::AlignRight;

  b.Heading("LabelTripHead", {8, 0, 130, 24}, "Trip ");
  // The three trip panels are 56 apart and 49 high, which leaves gaps of 7. The space after the
  // figure holds the right-aligned digits off the edge.
  b.Panel("PanelTrip0", {8, 24, 132, 49}, "0.00 ", kWhite, kRight);
  b.Panel("PanelTrip1", {8, 80, 132, 49}, "0.00 ", kLightAqua, kRight);
  b.Panel("PanelTrip2", {8, 136, 132, 49}, "0.00 ", kSilver, kRight);

  b.Heading("LabelSsDist2Head", {184, 0, 130, 24}, "SS Dist");
  b.Panel("PanelSStrip2", {184, 24, 132, 49}, "0.00 ", kSilver, kRight);
  // Starts hidden, so the page opens without the mark.
  b.Place(new ShapeCircle(b.Parent()), "ShapeRec", {322, 32, 33, 33}, 0)->hide();

  b.Heading("LabelMap2Head", {184, 112, 130, 24}, "Ma&p");
  b.Panel("PanelMapTrip2", {184, 136, 132, 49}, "0.00 ", kWhite, kRight);
  b.Panel("PanelTrgMap2", {324, 136, 132, 49}, "0.00 ", kSilver, kRight);
  b.Panel("PanelMapTripStack2", {184, 192, 132, 49}, "0.00 ", kSilver, kRight);
  b.Panel("PanelDistToMap2", {324, 192, 133, 49}, "-0.00 ", kYellow, kRight);
  b.Label("LabelMapK2", {184, 250, 150, 29}, "K=1.000000", 19);
  // Each total ends at 415, 5 before its button at 420; the second pair sits 39 lower.
  b.Label("LabelTotalTrip12", {337, 250, 78, 29}, "0.0", 24, true, kBlack,
          Qt::AlignRight | Qt::AlignVCenter);
  b.Label("LabelTotalTrip22", {337, 289, 78, 29}, "0.0", 24, true, kBlack,
          Qt::AlignRight | Qt::AlignVCenter);
  b.SpeedButton("SpeedButtonTrip12", {420, 250, 40, 35}, "1", 0xF0F0F0, 19);
  b.SpeedButton("SpeedButtonTrip22", {420, 289, 40, 35}, "2", 0xF0F0F0, 19);

  // A square of 459, from 480 to 939; the small panel beside it ends at 478.
  b.Place(new PaintBox(b.Parent()), "PaintBoxRecc", {480, 0, 459, 459}, 16);
  b.Label("Panel12", {460, 0, 18, 18}, ".", 12, false, kBlack, Qt::AlignCenter)
      ->SetBevel(Bevel::Raised);

  // Headings end at 352, where their buttons begin. Buttons 104 wide stand 112 apart, so gaps are
  // 8 and the last ends at 448.
  b.Heading("LabelTripButtonHead", {8, 330, 104, 22}, "Trip_");
  b.SpeedButton("SpeedButtonTrip", {8, 352, 104, 100}, "", kGray);
  b.Heading("LabelReccMapHead", {120, 330, 104, 22}, "&Map");
  b.SpeedButton("SpeedButtonReccMap", {120, 352, 104, 100}, "", kYellow);
  b.Heading("LabelSsSta2Head", {232, 330, 104, 22}, "ss &Sta");
  b.SpeedButton("SpeedButtonSsSta2", {232, 352, 104, 100}, "", kRed);
  b.Heading("LabelSsFin2Head", {344, 330, 104, 22}, "ss &Fin");
  b.SpeedButton("SpeedButtonSsFin2", {344, 352, 104, 100}, "", kBlue);
}

}  // namespace ordax
