#pragma once

#include "display/view_set.h"
#include "engine/count_direction.h"
#include "engine/rally_state.h"
#include "engine/recorder.h"
#include "platform/timestamp.h"

namespace ordax {

// The special-stage column of the Stg page and PanelCurSpd: start, finish and
// stage time, official distance, distance driven and to the finish with the
// percentages, current speed, stage average and top speed, by stage phase.
class SsPanels {
 public:
  explicit SsPanels(ViewSet& view);

  // While the stage runs (phase 2), the stage time and average it keeps in the
  // state: SsTime = GpsTime - SsStartTime brought into the day, SsAve from it.
  static void Apply(const FixGuard& g);

  // The page refresh of the panels from `s`, the state after Apply.
  void Write(const RallyData& s);
  // What the automatic start sets at once while the Stg page is selected.
  void WriteStarted(const RallyData& s);

  // The percentages done and to go: SsTrip / SsDist rounded half up to a whole
  // percent, at most 100 (SsDist > 0).
  static long long PercentDone(Extended ssTrip, Extended ssDist);

 private:
  void WriteArmedDistances(const RallyData& s);

  ViewSet& view_;
  ViewSet::Id sta_, fin_, tm_, dist_, trip_, toFin_, fromPct_, toPct_, curSpd_, ave_, maxSpd_;
};

// Starts an armed stage (SsPhase 1) at the first tick whose last fix shows the
// start hour and minute: clears the stage and map trips (and the TC trip under
// FIA rules), counts up, takes the start position, logs "<<SS STA>>", starts the
// stage path with its first point and sets SsPhase 2. Only the hour and minute
// are compared: neither the seconds nor the fix status nor the link enter it.
// `now` is the PC clock, for the first path point. Returns whether it started.
bool StartArmedStage(const FixGuard& g, Recorder& rec, DirectionButtons& buttons, Timestamp now);

}  // namespace ordax
