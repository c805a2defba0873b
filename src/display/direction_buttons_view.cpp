/*
 * Mirrors the count direction onto three buttons by comparing one value with 1, 0 and -1, so at
 * most one is held down; a value outside these releases all three.
 */
#include "display/direction_buttons_view.h"

namespace ordax {

namespace {

ControlView Held(ControlView v) {
  v.Down = true;
  return v;
}

}  // namespace

DirectionButtonsView::DirectionButtonsView(ViewSet& view)
    : view_(view),
      plus_(view.Add("SpeedButtonPlus", Held(Design("+")))),
      neutral_(view.Add("SpeedButtonNeutral", Design("N"))),
      minus_(view.Add("SpeedButtonMinus", Design("-"))) {}

void DirectionButtonsView::Write(const DirectionButtons& b) {
  view_.SetDown(plus_, b.Down == 1);
  view_.SetDown(neutral_, b.Down == 0);
  view_.SetDown(minus_, b.Down == -1);
  view_.SetColor(neutral_, b.NeutralCaptionRed ? kRed : kBlack);
}

}  // namespace ordax
