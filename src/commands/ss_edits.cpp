/*
 * Corrects the start time or distance of a stage that is armed but not yet running. Each Begin
 * half checks the phase and fills a one-value form; the matching End half reads it back under a
 * new lock, updates what depends on it and logs the result. The lock is free while the dialog is
 * open, so the state may differ between the halves.
 */
#include "commands/ss_edits.h"

#include "commands/entry_rules.h"
#include "commands/stage_log_texts.h"
#include "commands/value_form.h"
#include "engine/tc_start.h"

namespace ordax {

namespace {

constexpr std::string_view kSsReplaceTag = "<<SS(replace)>>";

// Reads shared state, so the caller must already hold the FixGuard.
bool StageArmed(const RallyData& s) {
  return s.GpsConnected && s.SsPhase == kSsArmed;
}

}  // namespace

std::optional<KeypadForm> BeginPanelSSstaDblClick(CommandContext& c) {
  const FixGuard g(c.State);
  const RallyState& s = c.State;
  if (!StageArmed(s)) return std::nullopt;
  return ValueForm("SS Start", "HNN", HourMinuteText(s.SsStartHour, s.SsStartMin));
}

void EndPanelSSstaDblClick(CommandContext& c, const KeypadForm& form) {
  const FixGuard g(c.State);
  RallyState& s = c.State;
  // Tests the phase alone, so losing the receiver while the dialog was open does not discard the
  // entry.
  if (s.SsPhase == kSsRunning) return;
  const HourMinuteEntry e = ReadHourMinute(form.Text(kValueEdit));
  s.SsStartHour = e.Hour;
  s.SsStartMin = e.Minute;
  s.SsStartTime = e.Seconds;
  if (s.FiaRules) {
    s.TcStartHour = e.Hour;
    s.TcStartMin = e.Minute;
    s.TcStartTime = e.Seconds;
    // Needs the new liaison start in place: 10:23 with a target of 0:45 moves the due time to
    // 11:08.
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

}  // namespace ordax
