/*
 * Builds the four-field dialog wholly in its constructor: the base class gets the sizes, each
 * field is added with its text, caption and unit, and ChainFocus comes last.
 */
#include "ui/ok_bottom_dlg_ss_sta.h"

#include "ui/keypad_panel.h"

namespace ordax {

OKBottomDlgSsSta::OKBottomDlgSsSta(QWidget* parent)
    : KeypadDialog(
          parent,
          {"OKBottomDlgSsSta", {633, 271}, {4, 8, 358, 204}, {132, 220, 150, 44}, {365, 5}}) {
  AddField("EditSsSta", {132, 16, 150, 42}, "000", "SS Start", "HNN");
  AddField("EditSsDist", {132, 64, 150, 42}, "0.00", "SS Dist", "km");
  AddField("EditTcDist", {132, 112, 150, 42}, "0.00", "TC Dist", "km");
  AddField("EditTcTime", {132, 160, 150, 42}, "0", "TC TrgTm", "Min");
  ChainFocus();
}

}  // namespace ordax
