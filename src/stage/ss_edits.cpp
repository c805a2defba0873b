/*
 * Two dialogs in Begin/End pairs: Begin returns a form filled with the present value, and End
 * parses the edited text, stores it and logs the entry. The lock is released between the two, so
 * the phase can move on meanwhile, and each End settles for itself whether the entry still counts.
 */
#include "stage/ss_edits.h"

#include "engine/tc_start.h"
#include "stage/entry_rules.h"
#include "stage/stage_log_texts.h"
#include "stage/value_form.h"

namespace ordax {

namespace {

constexpr std::string_view kSsReplaceTag = "<<SS(replace)>>";

bool StageArmed(const RallyData& s) {
  return s.GpsConnected && s.SsPhase == 1;
}

}  // namespace

std::optional<KeypadForm> BeginPanelSSstaDblClick(StageContext& c) {
  const FixGuard g(c.State);
  const RallyState& s = c.State;
  if (!StageArmed(s)) return std::nullopt;
  return ValueForm("SS Start", "HNN", HourMinuteText(s.SsStartHour, s.SsStartMin));
}

void EndPanelSSstaDblClick(StageContext& c, const KeypadForm& form) {
  const FixGuard g(c.State);
  RallyState& s = c.State;
  // Phase 2 is a running stage, whose start time must not move any more.
  if (s.SsPhase == 2) return;
  const HourMinuteEntry e = ReadHourMinute(form.Text(kValueEdit));
  s.SsStartHour = e.Hour;
  s.SsStartMin = e.Minute;
  // Hour, minute and seconds hold one time in two forms and have to change together.
  s.SsStartTime = e.Seconds;
  if (s.FiaRules) {
    s.TcStartHour = e.Hour;
    s.TcStartMin = e.Minute;
    s.TcStartTime = e.Seconds;
    SetDueTime(g);
  }
  // The average stays as it was: neither the target time nor the distance moved.
  c.Log.LogEvent(kSsReplaceTag, SsEntryText(s), s.FiaRules ? SsLiaisonNote(s) : "", "", 0, 0);
}

std::optional<KeypadForm> BeginPanelSSdistDblClick(StageContext& c) {
  const FixGuard g(c.State);
  const RallyState& s = c.State;
  if (!StageArmed(s)) return std::nullopt;
  return ValueForm("SS Dist", "km", DistanceText(s.SsDist));
}

void EndPanelSSdistDblClick(StageContext& c, const KeypadForm& form) {
  const FixGuard g(c.State);
  RallyState& s = c.State;
  s.SsDist = ReadDistance(form.Text(kValueEdit));
  c.Log.LogEvent(kSsReplaceTag, SsEntryText(s), "", "", 0, 0);
}

}  // namespace ordax
