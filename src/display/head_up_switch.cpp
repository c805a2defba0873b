/*
 * Keeps the map orientation in the panel's bevel alone, with no separate flag: the click and
 * SetHeadingUp write it and HeadingUp reads it back. The panel starts lowered, so the map begins
 * heading-up.
 */
#include "display/head_up_switch.h"

namespace ordax {

namespace {

ControlView LoweredSwitch() {
  ControlView v = Design("^");
  v.BevelOuter = Bevel::Lowered;
  return v;
}

}  // namespace

HeadUpSwitch::HeadUpSwitch(ViewSet& view)
    : view_(view), panel_(view.Add("PanelHeadUp", LoweredSwitch())) {}

void HeadUpSwitch::PanelHeadUpClick() {
  view_.SetBevel(panel_,
                 view_[panel_].BevelOuter == Bevel::Raised ? Bevel::Lowered : Bevel::Raised);
}

void HeadUpSwitch::SetHeadingUp(bool headingUp) {
  view_.SetBevel(panel_, headingUp ? Bevel::Lowered : Bevel::Raised);
}

bool HeadUpSwitch::HeadingUp() const {
  return view_[panel_].BevelOuter == Bevel::Lowered;
}

}  // namespace ordax
