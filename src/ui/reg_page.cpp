// The Reg page (TabSheetReg): the regularity zone. Ahead or behind in big
// figures across the top with the average in force, the next change under
// them, then zone time, zone distance, ideal time, start and speed, and the
// zone's commands along the foot. The headings underline the keys.
#include <QToolButton>

#include "ui/control_builder.h"
#include "ui/panel_label.h"
#include "ui/window_pages.h"

namespace ordax {

namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft;

}  // namespace

void BuildRegPage(ControlBuilder& b) {
  b.Heading("LabelRegDiffHead", {8, 0, 440, 24}, "Ahead + / Behind -  s");
  b.Panel("PanelRegDiff", {8, 24, 440, 132}, "0.0 ", kLime, kRight, 104);
  b.Heading("LabelRegDiffMHead", {456, 0, 250, 24}, "m");
  b.Panel("PanelRegDiffM", {456, 24, 250, 132}, "0 ", kLime, kRight, 60);
  b.Heading("LabelRegAveHead", {714, 0, 241, 24}, "Ave km/h");
  b.Panel("PanelRegAve", {714, 24, 241, 132}, "0.0 ", kYellow, kRight, 72);
  b.Heading("LabelRegNextHead", {8, 162, 300, 24}, "Next change");
  b.Panel("PanelRegNext", {8, 186, 947, 56}, "", kSilver, kLeft, 37);

  b.Heading("LabelRegTmHead", {8, 252, 200, 24}, "Zone time");
  b.Panel("PanelRegTm", {8, 276, 200, 56}, "0:00.0 ", kLightAqua, kRight);
  b.Heading("LabelRegTripHead", {216, 252, 160, 24}, "Zone km");
  b.Panel("PanelRegTrip", {216, 276, 160, 56}, "0.00 ", kWhite, kRight);
  b.Heading("LabelRegIdealHead", {384, 252, 200, 24}, "Ideal time");
  b.Panel("PanelRegIdeal", {384, 276, 200, 56}, "0:00.0 ", kSilver, kRight);
  b.Heading("LabelRegStaHead", {592, 252, 193, 24}, "Start");
  b.Panel("PanelRegSta", {592, 276, 193, 56}, "00:00:00", kWhite, kCentre);
  b.Heading("LabelRegSpdHead", {793, 252, 162, 24}, "Spd");
  b.Panel("PanelRegCurSpd", {793, 276, 162, 56}, "0.0 ", kSilver, kRight);

  b.Heading("LabelRegStaKey", {8, 376, 90, 22}, "zone &Go");
  b.SpeedButton("SpeedButtonRegSta", {8, 400, 90, 61}, "Start", kRed, 24, true, kWhite);
  b.Heading("LabelRegFinKey", {106, 376, 90, 22}, "zone &Halt");
  b.SpeedButton("SpeedButtonRegFin", {106, 400, 90, 61}, "Finish", kBlue, 24, true, kWhite);
  b.Heading("LabelRegNudgeKey", {220, 376, 208, 22}, "keypad - / +");
  b.SpeedButton("SpeedButtonRegMinus", {220, 400, 100, 61}, "-10m", 0xF0F0F0);
  b.SpeedButton("SpeedButtonRegPlus", {328, 400, 100, 61}, "+10m", 0xF0F0F0);
  b.Heading("LabelRegKmKey", {452, 376, 110, 22}, "set &km");
  b.SpeedButton("SpeedButtonRegKm", {452, 400, 110, 61}, "km", kYellow);
  b.Heading("LabelRegTableKey", {586, 376, 110, 22}, "a&verages");
  b.SpeedButton("SpeedButtonRegTable", {586, 400, 110, 61}, "Table", 0xF0F0F0);
  b.SpeedButton("SpeedButtonRegBeep", {720, 400, 110, 61}, "Beep", 0xF0F0F0, 19);
}

}  // namespace ordax
