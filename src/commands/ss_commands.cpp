/*
 * Takes a special stage from the start press to the finish press and switches the rule set it runs
 * under. The start comes in two halves: the first arms the stage and returns a form, the second
 * applies that form once the dialog is done. The lock on the shared state is released between
 * them, so the phase can change meanwhile and the second half tests it again. The finish press
 * acts on a running stage and files a request stamped with the time of the press.
 */
#include "commands/ss_commands.h"

#include "commands/command_context.h"
#include "commands/entry_rules.h"
#include "commands/map_commands.h"
#include "engine/requests.h"

namespace ordax {

namespace {

HourMinute ProposedStart(const RallyData& s) {
  Integer minute = s.GpsMin + 1;
  // The due minute is tested before the seconds, so it wins: due at 10:20, a press at 10:20:45
  // proposes 10:23, not 10:22. Requiring TcTime above 0 keeps a cleared liaison, whose due time is
  // 00:00, from matching just after midnight.
  if (s.TcTime > 0 && s.GpsHour == s.TcDueHour && s.GpsMin == s.TcDueMin) {
    minute = s.GpsMin + 3;
  } else if (s.GpsSec > 30) {
    minute = s.GpsMin + 2;
  }
  Integer hour = s.GpsHour;
  // The carry can run through both fields: at 23:59:10 the minute becomes 60, then 0, and the hour
  // 24, then 0, giving 00:00.
  if (minute >= 60) {
    minute %= 60;
    ++hour;
  }
  if (hour >= 24) hour %= 24;
  return {hour, minute};
}

void ClearStage(RallyData& s) {
  s.SsTime = 0;
  // Copies the start, so the caller must have set SsStartTime first.
  s.SsFinTime = s.SsStartTime;
  s.SsDist = 0;
  s.SsTrip = 0;
  s.SsAve = 0;
  s.SsMaxSpd = 0;
  s.SsMaxSpdTrip = 0;
  s.SsMaxSpdTime = 0;
}

void ClearLiaison(RallyData& s) {
  // Also reads the new stage start. Without FiaRules the liaison start stays zero until a time
  // control or an edit sets it.
  if (s.FiaRules) {
    s.TcStartTime = s.SsStartTime;
    s.TcStartHour = s.SsStartHour;
    s.TcStartMin = s.SsStartMin;
  } else {
    s.TcStartTime = 0;
    s.TcStartHour = 0;
    s.TcStartMin = 0;
  }
  s.TcElapsed = 0;
  s.TcTime = 0;
  s.TcTimeHour = 0;
  s.TcTimeMin = 0;
  s.TcDueTime = 0;
  s.TcDueHour = 0;
  s.TcDueMin = 0;
  s.TcDist = 0;
  s.TcTrip = 0;
  s.TcTrgAve = 0;
}

}  // namespace

std::optional<KeypadForm> BeginSpeedButtonStaClick(CommandContext& ctx) {
  // Read before the lock is taken, so waiting for the lock does not shift the time of the map
  // point.
  const Timestamp now = ctx.PcClock.Now();
  const FixGuard guard(ctx.State);
  RallyData& s = ctx.State;
  if (!s.GpsConnected || s.SsPhase == kSsRunning || s.ReccOn != kReccOff) return std::nullopt;
  s.StageMapScale = 200;
  s.SsPhase = kSsArmed;
  // Must come before ClearLiaison, which zeroes the TcTime and due time that the proposal depends
  // on.
  const HourMinute start = ProposedStart(s);
  s.SsStartHour = start.Hour;
  s.SsStartMin = start.Minute;
  // Seconds since midnight: 10:23 gives 36000 + 1380 = 37380.
  s.SsStartTime = 3600.0L * start.Hour + 60.0L * start.Minute;
  ClearStage(s);
  ClearLiaison(s);
  StartSsPanelFlash(guard, ctx.View, "Start", kRed);
  RequestStgMapPoint(guard, ctx, now);

  KeypadForm form;
  form.Kind = KeypadForm::Dialog::SsStart;
  form.Fields = {
      {"EditSsSta", HourMinuteEntryText(s.SsStartHour, s.SsStartMin)},
      {"EditSsDist", DistanceText(s.SsDist)},
      {"EditTcDist", DistanceText(s.TcDist)},
      {"EditTcTime", MinutesText(s.TcTimeHour, s.TcTimeMin)},
  };
  return form;
}

void EndSpeedButtonStaClick(CommandContext& ctx, const KeypadForm& form) {
  {
    const FixGuard guard(ctx.State);
    RallyData& s = ctx.State;
    // The stage may have started at the proposed minute while the dialog was
    // open; its start is fixed then and the typed values are too late.
    if (s.SsPhase != kSsRunning) {
      const HourMinuteEntry start = ReadHourMinute(form.Text("EditSsSta"));
      s.SsStartHour = start.Hour;
      s.SsStartMin = start.Minute;
      s.SsStartTime = start.Seconds;
      if (s.FiaRules) {
        s.TcStartTime = start.Seconds;
        s.TcStartHour = start.Hour;
        s.TcStartMin = start.Minute;
      }
      s.SsDist = ReadDistance(form.Text("EditSsDist"));
      const MinutesEntry target = ReadMinutes(form.Text("EditTcTime"));
      s.TcTimeHour = target.Hours;
      s.TcTimeMin = target.Minutes;
      s.TcTime = target.Seconds;
      // The due time is start plus target, so both are stored before this call; likewise TcDist is
      // stored before the average is computed. The log entry comes last because it prints these
      // results.
      if (s.FiaRules) SetDueTime(guard);
      s.TcDist = ReadDistance(form.Text("EditTcDist"));
      SetTargetAverage(guard);
      ctx.Log.LogEvent("<<SS>>", SsEntryText(s), s.FiaRules ? SsLiaisonNote(s) : std::string(), "",
                       0, 0);
    }
  }
  LoadReferenceHere(ctx);
}

bool SpeedButtonFinClick(CommandContext& ctx) {
  const Timestamp now = ctx.PcClock.Now();
  const FixGuard guard(ctx.State);
  RallyData& s = ctx.State;
  if (!s.GpsConnected || s.SsPhase != kSsRunning) return false;
  s.StageMapScale = 500;
  StartSsPanelFlash(guard, ctx.View, "Finish", kBlue);
  // Takes the time of the press, read before the lock, rather than the time the lock was obtained.
  RequestSsFinish(guard, now);
  RequestStgMapPoint(guard, ctx, now);
  return true;
}

namespace {

void SetFiaRules(CommandContext& ctx, bool fia) {
  {
    const FixGuard guard(ctx.State);
    // Changes the flag alone: stage and liaison values already entered stay as they are until a
    // later start or edit tests it.
    ctx.State.FiaRules = fia;
  }
  ShowRuleSet(ctx.View, fia);
}

}  // namespace

void AddRuleSetButtons(ViewSet& view) {
  ControlView jrc = Design("jrc");
  jrc.Down = true;
  view.Add("SpeedButtonJrc", jrc);
  view.Add("SpeedButtonWrc", Design("FIA"));
}

void ShowRuleSet(ViewSet& view, bool fiaRules) {
  // A button that is not in the view is skipped, so this can run before the buttons are added.
  if (const auto jrc = view.Find("SpeedButtonJrc")) view.SetDown(*jrc, !fiaRules);
  if (const auto fia = view.Find("SpeedButtonWrc")) view.SetDown(*fia, fiaRules);
}

void SpeedButtonJrcClick(CommandContext& ctx) {
  SetFiaRules(ctx, false);
}

void SpeedButtonWrcClick(CommandContext& ctx) {
  SetFiaRules(ctx, true);
}

}  // namespace ordax
