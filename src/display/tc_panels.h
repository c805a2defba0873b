#pragma once

#include "display/view_set.h"
#include "engine/rally_state.h"

namespace ordax {

// The time-control column of the Stg page: TC start, target and due time, the
// time in hand with its colours, target and driven distances, and the target,
// current and needed averages with the minutes to spare. Under JRC rules, while
// a stage is armed or running, only the target time and distance are shown.
class TcPanels {
 public:
  explicit TcPanels(ViewSet& view);

  // The elapsed time since the TC start that the averages use, kept in the
  // state as TcElapsed (not touched by the reduced display).
  static void Apply(const FixGuard& g);
  // The page refresh of the panels from `s`, the state after Apply.
  void Write(const RallyData& s);

 private:
  void WriteFull(const RallyData& s);
  void WriteReduced(const RallyData& s);
  void WriteDistances(const RallyData& s);

  ViewSet& view_;
  ViewSet::Id sta_, trgTm_, tcIn_, toTc_, restMin_, trgDist_, tcTrip_, distToTc_, trgAve_, curAve_,
      aveToTc_;
};

}  // namespace ordax
