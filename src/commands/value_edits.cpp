/*
 * Lets single stage, liaison and road-book values be corrected through a small dialog. A Begin
 * half copies the current value into a form under the fix lock; the End half locks again, stores
 * the entry and updates what depends on it. Stage and liaison edits end with a log entry,
 * road-book edits do not. The map factor can also be worked out inside the dialog: that step
 * changes just the form, and its result reaches the state through the End half.
 */
#include "commands/value_edits.h"

#include "commands/entry_rules.h"
#include "commands/keypad_form.h"
#include "display/panel_text.h"
#include "engine/tc_start.h"
#include "engine/text.h"

namespace ordax {

namespace {

constexpr std::string_view kSsReplaceTag = "<<SS(replace)>>";

// Call with the FixGuard held, as it reads two fields that must belong together.
bool StageArmed(const RallyData& s) {
  return s.GpsConnected && s.SsPhase == kSsArmed;
}

}  // namespace

std::optional<KeypadForm> BeginPanelSSstaDblClick(CommandContext& c) {
  const FixGuard g(c.State);
  const RallyState& s = c.State;
  if (!StageArmed(s)) return std::nullopt;
  return ValueForm("SS Start", "HNN", HourMinuteEntryText(s.SsStartHour, s.SsStartMin));
}

void EndPanelSSstaDblClick(CommandContext& c, const KeypadForm& form) {
  const FixGuard g(c.State);
  RallyState& s = c.State;
  // The lock was free while the dialog was open, so the phase is tested again here.
  if (s.SsPhase == kSsRunning) return;
  const HourMinuteEntry e = ReadHourMinute(form.Text(kValueEdit));
  s.SsStartHour = e.Hour;
  s.SsStartMin = e.Minute;
  s.SsStartTime = e.Seconds;
  if (s.FiaRules) {
    s.TcStartHour = e.Hour;
    s.TcStartMin = e.Minute;
    s.TcStartTime = e.Seconds;
    // Adds the target to the liaison start just stored, so it has to follow the three assignments.
    SetDueTime(g);
  }
  // The average stays as it was: neither the target time nor the distance moved.
  c.Log.LogEvent(kSsReplaceTag, SsEntryText(s), s.FiaRules ? SsLiaisonNote(s) : "", "", 0, 0);
}

std::optional<KeypadForm> BeginPanelSSdistDblClick(CommandContext& c) {
  const FixGuard g(c.State);
  const RallyState& s = c.State;
  if (!StageArmed(s)) return std::nullopt;
  return ValueForm("SS Dist", "km", DistanceText(s.SsDist));
}

void EndPanelSSdistDblClick(CommandContext& c, const KeypadForm& form) {
  const FixGuard g(c.State);
  RallyState& s = c.State;
  s.SsDist = ReadDistance(form.Text(kValueEdit));
  c.Log.LogEvent(kSsReplaceTag, SsEntryText(s), "", "", 0, 0);
}

namespace {

// Reads the state through the guard, so it cannot be called without one; due time and average must
// be settled first.
void LogTcReplace(const FixGuard& g, EventLog& log) {
  const RallyState& s = g.State();
  log.LogEvent("<<TC(replace)>>", TcEntryText(s), TcEntryNote(s), "", 0, 0);
}

}  // namespace

std::optional<KeypadForm> BeginPanelTcStaDblClick(CommandContext& c) {
  const FixGuard g(c.State);
  const RallyState& s = c.State;
  // The phase matters only under FiaRules; otherwise the start stays editable during a stage.
  if (!s.GpsConnected || (s.FiaRules && s.SsPhase == kSsRunning)) return std::nullopt;
  return ValueForm("TC Start", "HNN", HourMinuteEntryText(s.TcStartHour, s.TcStartMin));
}

void EndPanelTcStaDblClick(CommandContext& c, const KeypadForm& form) {
  const FixGuard g(c.State);
  RallyState& s = c.State;
  const HourMinuteEntry e = ReadHourMinute(form.Text(kValueEdit));
  s.TcStartHour = e.Hour;
  s.TcStartMin = e.Minute;
  s.TcStartTime = e.Seconds;
  SetDueTime(g);
  LogTcReplace(g, c.Log);
}

std::optional<KeypadForm> BeginPanelTrgTmDblClick(CommandContext& c) {
  const FixGuard g(c.State);
  const RallyState& s = c.State;
  if (!s.GpsConnected) return std::nullopt;
  // Whole minutes, with any remainder cut off: 2730 seconds show as "45".
  return ValueForm("TC TrgTm", "Min", Format("%d", TruncToInt(s.TcTime / 60)));
}

void EndPanelTrgTmDblClick(CommandContext& c, const KeypadForm& form) {
  const FixGuard g(c.State);
  RallyState& s = c.State;
  const MinutesEntry e = ReadMinutes(form.Text(kValueEdit));
  s.TcTimeHour = e.Hours;
  s.TcTimeMin = e.Minutes;
  s.TcTime = e.Seconds;
  // Start plus target gives the due time, and distance over target the average, so a new target
  // affects both.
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
  // The due time does not depend on distance and is left as it is.
  SetTargetAverage(g);
  LogTcReplace(g, c.Log);
}

std::optional<KeypadForm> BeginPanelTrgMapDblClick(CommandContext& c) {
  const FixGuard g(c.State);
  return ValueForm("Map Dist", "km", DistanceText(c.State.MapTrgDist));
}

void EndPanelTrgMapDblClick(CommandContext& c, const KeypadForm& form) {
  const FixGuard g(c.State);
  c.State.MapTrgDist = ReadDistance(form.Text(kValueEdit));
}

std::optional<KeypadForm> BeginPanelMapTripStackDblClick(CommandContext& c) {
  const FixGuard g(c.State);
  const RallyState& s = c.State;
  KeypadForm form = ValueForm("Map K", "", Format("%.6f", s.MapK));
  // The form keeps the factor that its leg was computed with, so the calculator needs no access to
  // the state.
  form.MapK = s.MapK;
  // With no leg recorded there is nothing to calibrate against, so the form stays a plain
  // one-value dialog.
  if (s.MapTripStack > 0) {
    std::string leg = Format("%.2f", s.MapTripStack / s.MapK);
    form.Calculator = true;
    // Copied here before the next line moves the string away. MapStack keeps the original leg
    // while the user overwrites the EditOD text.
    form.MapStack = leg;
    form.Fields.push_back({std::string(kOdEdit), std::move(leg)});
  }
  return form;
}

void EndPanelMapTripStackDblClick(CommandContext& c, const KeypadForm& form) {
  Extended k = ReadNumber(form.Text(kValueEdit));
  // Keeps MapK from being zero, as the leg above is divided by it.
  if (k == 0) k = 1.0L;
  {
    const FixGuard g(c.State);
    c.State.MapK = k;
  }
  // Uses the local k, so the labels can be written after the lock is released.
  WriteMapKLabels(c.View, k);
}

void WriteMapKLabels(ViewSet& view, Extended mapK) {
  const std::string caption = MapKCaption(mapK);
  for (const char* name : {"LabelMapK", "LabelMapK2"}) {
    // The design caption is a placeholder that is replaced at once with the current factor.
    view.SetCaption(view.Add(name, Design("K=1.000000")), caption);
  }
}

void SpeedButtonCalKClick(KeypadForm& form) {
  const std::string& od = form.Text(kOdEdit);
  if (od.empty()) return;
  const Extended stack = ReadNumber(form.MapStack);
  const Extended roadBook = ReadNumber(od);
  if (roadBook == 0) return;
  // The leg was already divided by MapK, so multiplying by it undoes that. With a factor of 1.05
  // and a leg shown as 10.00, typing 10.50 gives 10.00 / 10.50 x 1.05 = 1.000000, and the same leg
  // then reads 10.50. The leg text has two decimals, which limits the precision of the result.
  form.SetText(kValueEdit, Format("%.6f", stack / roadBook * form.MapK));
}

}  // namespace ordax
