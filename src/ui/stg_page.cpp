// The Stg page (TabSheetRecc): the special stage on the left, the liaison to the
// next time control in the middle, the map-point figures and the stage map on
// the right, the command buttons and event indicators along the foot.
#include <QToolButton>

#include "ui/control_builder.h"
#include "ui/paint_box.h"
#include "ui/panel_label.h"
#include "ui/window_pages.h"

namespace ordax {

namespace {

// Captions of panels aligned this way end in a blank, which keeps the last digit off the right
// edge.
constexpr Qt::Alignment kRight = Qt::AlignRight;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;

// An event indicator: hidden until a command flashes it.
PanelLabel* Indicator(ControlBuilder& b, const char* name, QRect rect, const char* caption,
                      Rgb color) {
  PanelLabel* panel = b.Panel(name, rect, caption, color, kCentre, 30);
  // ViewOfWidget reads this as Visible = false when the panel is bound, so the first flash counts
  // as a change and reaches setVisible.
  panel->hide();
  return panel;
}

}  // namespace

// Rectangles are x, y, width, height. The captions and colours given here are also the starting
// point for ViewBinding: it reads them back from the built widgets and afterwards writes only what
// differs. ViewBinding and WindowCommands look controls up by object name, so a name changed here
// has to change in the view and the command table as well.
void BuildStgPage(ControlBuilder& b) {
  // Special stage.
  b.Heading("LabelSsStaFinHead", {8, 0, 230, 24}, "SS St&art - Finish - ");
  b.Panel("PanelSSsta", {8, 24, 193, 49}, "00:00:00", kWhite, kCentre);
  b.Panel("PanelSSfin", {8, 80, 229, 49}, "00:00:00.0", kSilver, kCentre);
  b.Heading("LabelSsTimeHead", {240, 30, 180, 24}, "Stag&eTime");
  // Starts further in but ends at 32 + 205 = 237, the right edge of PanelSSfin (8 + 229).
  b.Panel("PanelSStm", {32, 135, 205, 49}, "0:00:00.0 ", kLightAqua, kRight);
  b.Heading("LabelSsDistHead", {8, 190, 232, 24}, "SS &Dist - FromSta - ToFin");
  // The rows at 216, 272 and 328 step by 56, a 49-pixel panel and a 7-pixel gap. The speed and TC
  // distance columns use the same three, so figures line up across the page.
  b.Panel("PanelSSdist", {8, 216, 132, 49}, "0.00 ", kWhite, kRight);
  // Labels beside a panel start 11 pixels below its top, 216 + 11 = 227, which puts their 29
  // pixels near the middle of its 49.
  b.Label("LabelSsKm", {145, 227, 40, 29}, "km", 24);
  b.Panel("PanelSStrip", {8, 272, 132, 49}, "0.00 ", kSilver, kRight);
  b.Panel("PanelDistToFin", {8, 328, 132, 49}, "0.00 ", kYellow, kRight);
  b.Label("LabelFromSsSta", {145, 283, 90, 29}, "0%", 24);
  b.Label("LabelToSSfin", {145, 339, 90, 29}, "100%", 24, true);
  b.Heading("LabelSpdHead", {240, 190, 158, 24}, "Spd - AVE - MAX");
  b.Panel("PanelCurSpd", {240, 216, 132, 49}, "0.0 ", kSilver, kRight);
  b.Panel("PanelSSave", {240, 272, 132, 49}, "0.0 ", kSilver, kRight);
  b.Panel("PanelSSmaxSpd", {240, 328, 132, 49}, "0.0 ", kSilver, kRight);

  // Liaison to the next time control.
  b.Heading("LabelLiaisonHead", {251, 84, 170, 24}, "&Liaison");
  b.Heading("LabelToTcHead", {251, 110, 170, 24}, "ToTC");
  b.Heading("LabelTcTimesHead", {427, 0, 190, 24}, "Sta - T&rgTm - TCin");
  b.Panel("PanelTcSta", {427, 24, 132, 49}, "00:00", kWhite, kCentre);
  b.Panel("PanelTrgTm", {427, 80, 132, 49}, "00:00", kSilver, kCentre);
  b.Panel("PanelTrgTcIn", {427, 136, 132, 49}, "00:00", kLightAqua, kCentre);
  // Shares y 136 with PanelTrgTcIn and ends at 251 + 171 = 422, 5 pixels short of it.
  b.Panel("PanelToTcTm", {251, 136, 171, 49}, "-0:00 ", kLime, kRight);
  b.Label("LabelRestMin", {565, 147, 50, 29}, "+99", 24);
  b.Heading("LabelTcDistHead", {400, 190, 232, 24}, "TrgD&ist - FromSta - ToTC");
  b.Panel("PanelTrgDist", {400, 216, 158, 49}, "0.00 ", kWhite, kRight);
  b.Panel("PanelTcTrip", {400, 272, 158, 49}, "0.00 ", kSilver, kRight);
  b.Panel("PanelDistToTc", {400, 328, 158, 49}, "0.00 ", kLightAqua, kRight);
  b.Label("LabelTrgAve", {565, 227, 70, 29}, "99.9", 24);
  b.Label("LabelCurAve", {565, 283, 70, 29}, "99.9", 24);
  b.Label("LabelTrgAveToTc", {565, 339, 70, 29}, "999.9", 24, true);

  // Map points, total trips and the stage map.
  b.Heading("LabelMapTripHead", {637, 250, 272, 22}, "Ma&pTrip");
  // Two panels of 132 with an 8-pixel gap make 272, the width of the heading above them.
  b.Panel("PanelMapTrip", {637, 272, 132, 49}, "0.00 ", kWhite, kRight);
  b.Panel("PanelTrgMap", {777, 272, 132, 49}, "0.00 ", kSilver, kRight);
  b.Panel("PanelMapTripStack", {637, 328, 132, 49}, "0.00 ", kSilver, kRight);
  b.Panel("PanelDistToMap", {777, 328, 132, 49}, "-0.00 ", kYellow, kRight);
  b.Label("LabelTotalTrip1", {790, 386, 78, 29}, "0.0", 24, true, kBlack,
          Qt::AlignRight | Qt::AlignVCenter);
  b.Label("LabelTotalTrip2", {790, 425, 78, 29}, "0.0", 24, true, kBlack,
          Qt::AlignRight | Qt::AlignVCenter);
  b.SpeedButton("SpeedButtonTrip1", {872, 386, 40, 35}, "1", 0xF0F0F0, 19);
  b.SpeedButton("SpeedButtonTrip2", {872, 425, 40, 35}, "2", 0xF0F0F0, 19);
  b.Place(new PaintBox(b.Parent()), "PaintBoxSS", {618, 1, 345, 248}, 16);
  b.Label("Panel11", {598, 1, 18, 18}, ".", 12, false, kBlack, Qt::AlignCenter)
      ->SetBevel(Bevel::Raised);
  // Closes the bottom right corner: 915 + 48 = 963 is the right edge of PaintBoxSS, and 252 + 209
  // = 461 the bottom of the large foot buttons (400 + 61).
  QToolButton* fin2 = b.SpeedButton("SpeedButtonFin2", {915, 252, 48, 209}, ".", 0xF0F0F0, 24);
  // Drawn flat until the pointer is over it; the tool tip says what the "." caption does not.
  fin2->setAutoRaise(true);
  fin2->setToolTip("ss Fin");

  // Commands and their indicators along the foot.
  b.Heading("LabelSsStaHead", {8, 376, 64, 22}, "ss &Sta");
  b.SpeedButton("SpeedButtonSta", {8, 400, 60, 61}, "", kRed);
  b.Heading("LabelSsFinHead", {72, 376, 64, 22}, "ss &Fin");
  b.SpeedButton("SpeedButtonFin", {72, 400, 60, 61}, "", kBlue);
  // Indicator returns its panel so that this one can take a background of its own; the other two
  // keep what the builder gave them.
  Indicator(b, "PanelSs", {140, 400, 94, 61}, "Start", kWhite)->SetBackground(kRed);
  b.SpeedButton("SpeedButtonMark", {240, 400, 132, 61}, "Mark", kGray);
  b.Heading("LabelTcHead", {400, 376, 60, 22}, "&Tc");
  b.SpeedButton("SpeedButtonTc", {400, 400, 60, 61}, "", kGreen);
  Indicator(b, "PanelTcEvent", {467, 400, 94, 61}, "TC", kLime);
  b.Heading("LabelMapHead", {637, 376, 60, 22}, "&Map");
  b.Label("LabelMapK", {680, 376, 110, 22}, "K=1.000000", 19);
  b.SpeedButton("SpeedButtonSsMap", {637, 400, 60, 61}, "", kYellow);
  Indicator(b, "PanelSSMapEvent", {704, 400, 94, 61}, "Map", kYellow);
}

}  // namespace ordax
