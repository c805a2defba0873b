#pragma once

#include "display/view_set.h"
#include "engine/rally_state.h"

namespace ordax {

// The Big page: the four figures read most in a stage, in large type, and one
// large mark button. Each figure is the caption and colour its Stg panel was
// just given, so both pages always say the same: the stage time (the time in
// hand to the TC in a liaison, with its colours), the distance from the start
// and to the finish (the TC's in a liaison) and the speed. The mark button
// flashes with the grey one.
class BigPanels {
 public:
  // Adds the page's controls; the Stg panels and SpeedButtonMark must be in
  // `view` already.
  explicit BigPanels(ViewSet& view);

  // After the Stg writers wrote their panels from `s`.
  void Write(const RallyData& s);
  // SpeedButtonBigMark shown or hidden as SpeedButtonMark is.
  void FollowMark();

  // The first control the page added; the page's own come after it.
  ViewSet::Id FirstControl() const { return time_; }

 private:
  void Copy(ViewSet::Id to, ViewSet::Id from);

  ViewSet& view_;
  ViewSet::Id time_, timeHead_, from_, fromHead_, to_, toHead_, spd_, mark_;
  ViewSet::Id ssTm_, toTcTm_, ssTrip_, distToFin_, tcTrip_, distToTc_, curSpd_, greyMark_;
};

}  // namespace ordax
