#include "replay/replay_session.h"

#include <mutex>

#include "engine/requests.h"
#include "replay/replay_clock.h"
#include "replay/replay_output.h"

namespace ordax {

void ApplyAction(TripSession& session, const Action& a, Timestamp now, LogMemo& memo) {
  switch (a.What) {
    case Action::Kind::Page:
      session.PageControl1Changing(memo);
      session.PageControl1Change(a.Value, memo);
      return;
    case Action::Kind::HeadUp:
      session.SetHeadingUp(a.Value != 0);
      return;
    case Action::Kind::Show:
      return;
    default:
      break;
  }
  RallyState& s = session.State();
  const FixGuard guard(s);
  switch (a.What) {
    case Action::Kind::Mark:
      RequestMark(guard, now);
      break;
    case Action::Kind::Map:
      RequestMapPoint(guard, now);
      break;
    case Action::Kind::Trip:
      RequestTripReset(guard, now);
      break;
    case Action::Kind::SsFin:
      RequestSsFinish(guard, now);
      break;
    case Action::Kind::ReccFin:
      RequestReccFinish(guard, now);
      break;
    case Action::Kind::Direction:
      PressDirection(guard, session.Buttons(), a.Value);
      break;
    case Action::Kind::Simulate:
      s.CheckBoxTest = a.Value != 0;
      break;
    case Action::Kind::Set:
      // Checked when the file was read.
      SetFieldFromText(s, *a.Field, a.Text);
      break;
    case Action::Kind::Page:
    case Action::Kind::HeadUp:
    case Action::Kind::Show:
      break;
  }
}

ReplaySession::ReplaySession(Config config, MessageSink& errors)
    : config_(std::move(config)),
      clock_(config_.StartDate, config_.Bias),
      session_(clock_, errors, config_.MapBaseUrl) {
  session_.Csv().On = config_.Csv;
  RallyState& s = session_.State();
  const FixGuard guard(s);
  s.TimeZoneBias = config_.Bias;
  // As after a successful connection.
  s.GpsConnected = true;
}

void ReplaySession::RunUpTo(int64_t timelineMs, std::ostream& out) {
  const std::vector<Action>& actions = config_.Actions;
  for (;;) {
    const bool action = nextAction_ < actions.size() && actions[nextAction_].AtMs <= timelineMs;
    const bool tick = ticking_ && nextTickMs_ <= timelineMs;
    if (!action && !tick) return;
    if (action && (!tick || actions[nextAction_].AtMs <= nextTickMs_)) {
      const Action& a = actions[nextAction_++];
      const Timestamp press = TimelineTimestamp(config_.StartDate, a.AtMs);
      clock_.Set(press);
      ApplyAction(session_, a, press, memo_);
      if (a.What == Action::Kind::Show && config_.Panels) PrintPanels(out, session_, a.AtMs);
    } else {
      clock_.Set(TimelineTimestamp(config_.StartDate, nextTickMs_));
      session_.TimerCycleTimer(session_.SelectedPage());
      nextTickMs_ += kTickMs;
    }
  }
}

void ReplaySession::Feed(std::string_view line, std::ostream& out) {
  if (line.substr(0, 3) != "$GP") return;
  int64_t localMs = 0;
  if (IsClockLine(line)) {
    localMs = LocalMillisOfLine(line, config_.Bias);
    nowMs_ = timeline_.Place(localMs) + config_.LatencyMs;
    if (config_.Tick && !ticking_) {
      ticking_ = true;
      nextTickMs_ = nowMs_;
    }
  }
  RunUpTo(nowMs_, out);
  clock_.Set(TimelineTimestamp(config_.StartDate, nowMs_));
  session_.ProcessSentence(line);
  // Without the tick, what the next tick would do with a finished path.
  if (!config_.Tick && !config_.DataFolder.empty()) session_.HandlePathSaveRequest();
  if (!config_.Trace.empty() && line.substr(0, 6) == "$GPRMC") {
    PrintTraceLine(out, session_.State(), localMs, config_.Trace);
  }
}

void ReplaySession::LoadDataFolder() {
  if (config_.DataFolder.empty()) return;
  session_.UseDataFolder(config_.DataFolder);
}

void ReplaySession::SaveAtExit() {
  if (config_.DataFolder.empty()) return;
  session_.SaveDataFolderFilesAtExit();
}

std::span<const Action> ReplaySession::Pending() const {
  return std::span<const Action>(config_.Actions).subspan(nextAction_);
}

}  // namespace ordax
