// The header bar: the clock and receiver figures, the count-direction buttons,
// the map range and rule-set buttons, the map orientation switch and the button
// that opens the current position.
#include <QToolButton>

#include "ui/control_builder.h"
#include "ui/panel_label.h"
#include "ui/window_pages.h"

namespace ordax {

namespace {

constexpr int kGpsFont = 19;

QToolButton* GroupButton(ControlBuilder& b, const char* name, QRect rect, const char* caption,
                         int fontPixels) {
  QToolButton* button = b.SpeedButton(name, rect, caption, 0xF0F0F0, fontPixels);
  button->setCheckable(true);
  return button;
}

}  // namespace

void BuildHeaderBar(ControlBuilder& b) {
  b.Panel("PanelClock1", {7, 7, 209, 53}, "00:00:00", kPaleYellow, Qt::AlignHCenter, 43);

  GroupButton(b, "SpeedButtonPlus", {224, 7, 48, 53}, "+", 30)->setChecked(true);
  GroupButton(b, "SpeedButtonNeutral", {274, 7, 48, 53}, "N", 30);
  GroupButton(b, "SpeedButtonMinus", {324, 7, 48, 53}, "-", 30);
  b.SpeedButton("SpeedButtonW", {380, 7, 40, 26}, "w", 0xF0F0F0, 19);
  b.SpeedButton("SpeedButtonZ", {380, 34, 40, 26}, "z", 0xF0F0F0, 19);
  GroupButton(b, "SpeedButtonJrc", {428, 7, 56, 26}, "jrc", 19)->setChecked(true);
  GroupButton(b, "SpeedButtonWrc", {428, 34, 56, 26}, "FIA", 19);
  PanelLabel* headUp =
      b.Label("PanelHeadUp", {492, 7, 28, 26}, "^", 12, false, kBlack, Qt::AlignCenter);
  headUp->SetBevel(Bevel::Lowered);

  // What kind of receiver is connected, empty while none is.
  b.Label("LabelGpsKind", {488, 36, 78, 22}, "", 13);
  b.Label("LabelGpsOkNg", {568, 10, 86, 23}, "- - - - - -", kGpsFont);
  b.Label("LabelGpsClock", {568, 34, 86, 23}, "00:00:00", kGpsFont);
  // Empty until the receiver's first sentence fills them.
  b.Label("LabelGpsIdo", {656, 10, 118, 23}, "", kGpsFont);
  b.Label("LabelGpsKeido", {656, 34, 118, 23}, "", kGpsFont);
  b.Label("LabelGpsSpd", {776, 10, 110, 23}, "", kGpsFont);
  b.Label("LabelGpsElv", {776, 34, 86, 23}, "", kGpsFont);
  b.Label("LabelGpsDir", {888, 10, 74, 23}, "", kGpsFont);
  b.Label("LabelGpsADN", {864, 34, 20, 23}, "*", kGpsFont);

  // Held down: the window in its night colours.
  GroupButton(b, "SpeedButtonNight", {888, 35, 74, 25}, "Night", 16);

  // Anchored to the right edge of the bar.
  b.SpeedButton("SpeedButtonCurPos", {kDesignWidth - 56, 7, 49, 49}, "Pos", 0xF0F0F0, 16);
}

}  // namespace ordax
