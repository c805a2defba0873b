// The Big page (TabSheetBig): the stage time (or the time in hand to the TC)
// across the top, distance from the start, to the finish and the speed under
// it, all in figures read at arm's length on a bumpy road, and one mark button
// over the lower third of the page.
#include "ui/control_builder.h"
#include "ui/panel_label.h"
#include "ui/window_pages.h"

namespace ordax {

namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight;
constexpr int kHeadFont = 24;

}  // namespace

void BuildBigPage(ControlBuilder& b) {
  b.Label("LabelBigTimeHead", {8, 0, 400, 26}, "StageTime", kHeadFont);
  b.Panel("PanelBigTime", {8, 26, 947, 132}, "0:00:00.0 ", kLightAqua, kRight, kBigTimeFont);
  b.Label("LabelBigFromHead", {8, 162, 300, 26}, "FromSta", kHeadFont);
  b.Panel("PanelBigFromSta", {8, 188, 310, 112}, "0.00 ", kSilver, kRight, kBigFigureFont);
  b.Label("LabelBigToHead", {326, 162, 300, 26}, "ToFin", kHeadFont);
  b.Panel("PanelBigToFin", {326, 188, 310, 112}, "0.00 ", kYellow, kRight, kBigFigureFont);
  b.Label("LabelBigSpdHead", {644, 162, 300, 26}, "Spd", kHeadFont);
  b.Panel("PanelBigSpd", {644, 188, 311, 112}, "0.0 ", kSilver, kRight, kBigFigureFont);
  // The lower third: one target a finger finds without looking.
  b.SpeedButton("SpeedButtonBigMark", {8, 308, 947, 158}, "Mark", kGray, 64);
}

}  // namespace ordax
