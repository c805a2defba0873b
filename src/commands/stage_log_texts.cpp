/*
 * Formats stage and liaison values for the event log; it reads the state without changing it, so
 * derived values must be up to date before the call.
 */
#include "commands/stage_log_texts.h"

#include "engine/text.h"

namespace ordax {

std::string SsEntryText(const RallyData& s) {
  // Hour 9, minute 5 and 12.3 km give "09:05 12.30km".
  return Format("%.2d:%.2d %.2fkm", s.SsStartHour, s.SsStartMin, s.SsDist);
}

std::string SsLiaisonNote(const RallyData& s) {
  // Equals TcEntryText and TcEntryNote joined by a space.
  return Format("%.2d:%.2d + %.2d:%.2d = %.2d:%.2d %.2fkm (%.1fkm/h)", s.TcStartHour, s.TcStartMin,
                s.TcTimeHour, s.TcTimeMin, s.TcDueHour, s.TcDueMin, s.TcDist, s.TcTrgAve);
}

std::string TcEntryText(const RallyData& s) {
  return Format("%.2d:%.2d + %.2d:%.2d = %.2d:%.2d", s.TcStartHour, s.TcStartMin, s.TcTimeHour,
                s.TcTimeMin, s.TcDueHour, s.TcDueMin);
}

std::string TcEntryNote(const RallyData& s) {
  return Format("%.2fkm (%.1fkm/h)", s.TcDist, s.TcTrgAve);
}

}  // namespace ordax
