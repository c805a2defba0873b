/*
 * Builds the three-field dialog wholly in its constructor, with rows 48 design pixels apart, and
 * calls ChainFocus after the last field is added.
 */
#include "ui/ok_bottom_dlg_tc.h"

namespace ordax {

OKBottomDlgTc::OKBottomDlgTc(QWidget* parent)
    : KeypadDialog(parent,
                   {"OKBottomDlgTc", {635, 269}, {4, 8, 358, 156}, {132, 216, 150, 44}, {367, 4}}) {
  AddField("EditTcSta", {132, 16, 150, 42}, "000", "TC Start", "HNN");
  AddField("EditTcDist", {132, 64, 150, 42}, "0.00", "TC Dist", "km");
  AddField("EditTcTime", {132, 112, 150, 42}, "0", "TC TrgTm", "Min");
  ChainFocus();
}

}  // namespace ordax
