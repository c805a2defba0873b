#pragma once

#include "display/view_set.h"
#include "engine/count_direction.h"

namespace ordax {

// The count-direction buttons "+", "N" and "-" of the header bar as the view
// holds them: the button of DirectionButtons::Down held down, the "N" caption
// red while NeutralCaptionRed.
class DirectionButtonsView {
 public:
  // Adds the three in their design state: "+" down, black captions.
  explicit DirectionButtonsView(ViewSet& view);

  void Write(const DirectionButtons& b);

 private:
  ViewSet& view_;
  ViewSet::Id plus_, neutral_, minus_;
};

}  // namespace ordax
