#include "display/stage_auto_start.h"

#include "engine/text.h"

namespace ordax {

bool StartArmedStage(const FixGuard& g, Recorder& rec, DirectionButtons& buttons, Timestamp now) {
  RallyData& s = g.State();
  if (s.SsPhase != kSsArmed || s.GpsHour != s.SsStartHour || s.GpsMin != s.SsStartMin) return false;
  s.SsTrip = 0;
  s.MapTrip = 0;
  if (s.FiaRules) s.TcTrip = 0;
  if (s.CountDir != 1) {
    // Shown pressed, as the button's own group shows it; the "N" caption colour
    // is the click's business and stays.
    s.CountDir = 1;
    buttons.Down = 1;
  }
  s.SsStartLat = s.GpsLat;
  s.SsStartLon = s.GpsLon;
  rec.LogEvent("<<SS STA>>",
               Format("%.2d:%.2d:%.2d (%.1fm)", s.GpsHour, s.GpsMin, s.GpsSec, s.GpsAlt), "",
               "SS SAT", s.SsStartLat, s.SsStartLon);
  s.PathCount = 0;
  rec.SampleSsPoint(g, now);
  s.SsPhase = kSsRunning;
  return true;
}

}  // namespace ordax
