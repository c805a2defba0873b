/*
 * Opens a liaison at a time control in two halves around a dialog. The first half resets the
 * liaison to the current GPS minute and returns a form; the second overwrites start, target and
 * distance from that form and derives the average and due time. Each half takes its own lock, so
 * the provisional values are visible while the dialog is open.
 */
#include "commands/tc_commands.h"

#include "commands/command_context.h"
#include "commands/entry_rules.h"
#include "commands/map_commands.h"

namespace ordax {

std::optional<KeypadForm> BeginSpeedButtonTcClick(CommandContext& ctx) {
  const Timestamp now = ctx.PcClock.Now();
  const FixGuard guard(ctx.State);
  RallyData& s = ctx.State;
  if (!s.GpsConnected || s.SsPhase == kSsRunning) return std::nullopt;
  // Widens but never narrows: 200 becomes 500, while 1000 stays.
  if (s.StageMapScale < 500) s.StageMapScale = 500;
  s.SsPhase = kSsLiaison;
  s.TcStartHour = s.GpsHour;
  s.TcStartMin = s.GpsMin;
  // Built from hour and minute so it agrees with the displayed start: 14:07:52 gives 50820, which
  // is 14:07:00.
  s.TcStartTime = 3600.0L * s.TcStartHour + 60.0L * s.TcStartMin;
  s.TcTime = 0;
  s.TcTimeHour = 0;
  s.TcTimeMin = 0;
  s.TcDist = 0;
  s.TcTrgAve = 0;
  s.TcTrip = 0;
  // With the target just set to zero, the due time equals the start.
  s.TcDueTime = s.TcStartTime;
  s.TcDueHour = s.TcStartHour;
  s.TcDueMin = s.TcStartMin;
  StartFlash(guard, ctx.View, "PanelTcEvent", &RallyData::TcPanelCount, true);
  RequestStgMapPoint(guard, ctx, now);

  KeypadForm form;
  form.Kind = KeypadForm::Dialog::Tc;
  form.Fields = {
      {"EditTcSta", HourMinuteEntryText(s.TcStartHour, s.TcStartMin)},
      {"EditTcDist", DistanceText(s.TcDist)},
      {"EditTcTime", MinutesText(s.TcTimeHour, s.TcTimeMin)},
  };
  return form;
}

void EndSpeedButtonTcClick(CommandContext& ctx, const KeypadForm& form) {
  const FixGuard guard(ctx.State);
  RallyData& s = ctx.State;
  const HourMinuteEntry start = ReadHourMinute(form.Text("EditTcSta"));
  s.TcStartHour = start.Hour;
  s.TcStartMin = start.Minute;
  s.TcStartTime = start.Seconds;
  const MinutesEntry target = ReadMinutes(form.Text("EditTcTime"));
  s.TcTimeHour = target.Hours;
  s.TcTimeMin = target.Minutes;
  s.TcTime = target.Seconds;
  s.TcDist = ReadDistance(form.Text("EditTcDist"));
  // Both calculations follow the stored inputs, and the log entry follows both, since it prints
  // the average and the due time.
  SetTargetAverage(guard);
  SetDueTimeAtTc(guard);
  ctx.Log.LogEvent("<<TC>>", TcEntryText(s), TcEntryNote(s), "", 0, 0);
}

}  // namespace ordax
