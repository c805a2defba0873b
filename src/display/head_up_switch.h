#pragma once

#include "display/view_set.h"

namespace ordax {

// PanelHeadUp in the header bar: its bevel is the map orientation. Lowered is
// heading-up, the stage maps turn with the heading; raised is north-up. The
// map reads it whenever it draws.
class HeadUpSwitch {
 public:
  explicit HeadUpSwitch(ViewSet& view);

  // PanelHeadUpClick: a raised bevel is lowered, any other state raised.
  void PanelHeadUpClick();
  void SetHeadingUp(bool headingUp);
  bool HeadingUp() const;

 private:
  ViewSet& view_;
  ViewSet::Id panel_;
};

}  // namespace ordax
