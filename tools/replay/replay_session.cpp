#include "replay/replay_session.h"

#include <mutex>

#include "engine/requests.h"
#include "replay/replay_clock.h"
#include "replay/replay_output.h"

namespace ordax {

void ApplyAction(TripSession& session, const Action& a, Timestamp now) {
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

void ReplaySession::RunActionsUpTo(int64_t timelineMs) {
  while (nextAction_ < config_.Actions.size() && config_.Actions[nextAction_].AtMs <= timelineMs) {
    const Action& a = config_.Actions[nextAction_++];
    const Timestamp press = TimelineTimestamp(config_.StartDate, a.AtMs);
    clock_.Set(press);
    ApplyAction(session_, a, press);
  }
}

void ReplaySession::Feed(std::string_view line, std::ostream& trace) {
  if (line.substr(0, 3) != "$GP") return;
  int64_t localMs = 0;
  const bool clockLine = IsClockLine(line);
  if (clockLine) {
    localMs = LocalMillisOfLine(line, config_.Bias);
    nowMs_ = timeline_.Place(localMs) + config_.LatencyMs;
  }
  RunActionsUpTo(nowMs_);
  clock_.Set(TimelineTimestamp(config_.StartDate, nowMs_));
  session_.ProcessSentence(line);
  // What the next display tick does with a finished path.
  if (!config_.DataFolder.empty()) session_.HandlePathSaveRequest();
  // A dropped $GPRMC changes nothing to trace.
  if (!config_.Trace.empty() && clockLine && line.substr(0, 6) == "$GPRMC") {
    PrintTraceLine(trace, session_.State(), localMs, config_.Trace);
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
