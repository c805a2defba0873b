/*
 * Corrects the start, target time or distance of the liaison, one value per dialog. Begin halves
 * fill a form from the current state; End halves store the entry, recompute what depends on it and
 * log the whole liaison. The due time depends on start and target, the average on target and
 * distance, which decides the calls each End half makes.
 */
#include "commands/tc_edits.h"

#include "commands/entry_rules.h"
#include "commands/stage_log_texts.h"
#include "commands/value_form.h"
#include "engine/tc_start.h"
#include "engine/text.h"

namespace ordax {

namespace {

// Taking the guard makes callers hold the lock. Call it last, so the entry shows the recomputed
// values.
void LogTcReplace(const FixGuard& g, EventLog& log) {
  const RallyState& s = g.State();
  log.LogEvent("<<TC(replace)>>", TcEntryText(s), TcEntryNote(s), "", 0, 0);
}

}  // namespace

std::optional<KeypadForm> BeginPanelTcStaDblClick(CommandContext& c) {
  const FixGuard g(c.State);
  const RallyState& s = c.State;
  // Without FiaRules the liaison start can still be corrected while a stage runs.
  if (!s.GpsConnected || (s.FiaRules && s.SsPhase == kSsRunning)) return std::nullopt;
  return ValueForm("TC Start", "HNN", HourMinuteText(s.TcStartHour, s.TcStartMin));
}

void EndPanelTcStaDblClick(CommandContext& c, const KeypadForm& form) {
  const FixGuard g(c.State);
  RallyState& s = c.State;
  const HourMinuteEntry e = ReadHourMinute(form.Text(kValueEdit));
  s.TcStartHour = e.Hour;
  s.TcStartMin = e.Minute;
  s.TcStartTime = e.Seconds;
  // The average is left alone, since the start is not part of it.
  SetDueTime(g);
  LogTcReplace(g, c.Log);
}

std::optional<KeypadForm> BeginPanelTrgTmDblClick(CommandContext& c) {
  const FixGuard g(c.State);
  const RallyState& s = c.State;
  if (!s.GpsConnected) return std::nullopt;
  // Shows total minutes, not hours and minutes: 5400 seconds appear as "90".
  return ValueForm("TC TrgTm", "Min", Format("%d", TruncToInt(s.TcTime / 60)));
}

void EndPanelTrgTmDblClick(CommandContext& c, const KeypadForm& form) {
  const FixGuard g(c.State);
  RallyState& s = c.State;
  const MinutesEntry e = ReadMinutes(form.Text(kValueEdit));
  s.TcTimeHour = e.Hours;
  s.TcTimeMin = e.Minutes;
  s.TcTime = e.Seconds;
  // The target feeds both results, so both are recomputed.
  SetDueTime(g);
  SetTargetAverage(g);
  LogTcReplace(g, c.Log);
}

std::optional<KeypadForm> BeginPanelTrgDistDblClick(CommandContext& c) {
  const FixGuard g(c.State);
  const RallyState& s = c.State;
  if (!s.GpsConnected) return std::nullopt;
  return ValueForm("TC Dist", "km", DistanceText(s.TcDist));
}

void EndPanelTrgDistDblClick(CommandContext& c, const KeypadForm& form) {
  const FixGuard g(c.State);
  RallyState& s = c.State;
  s.TcDist = ReadDistance(form.Text(kValueEdit));
  // Distance has no part in the due time, so only the average is renewed.
  SetTargetAverage(g);
  LogTcReplace(g, c.Log);
}

}  // namespace ordax
