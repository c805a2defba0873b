#include "replay/replay_session.h"

#include <mutex>

#include "engine/requests.h"
#include "replay/replay_clock.h"
#include "replay/replay_output.h"

namespace ordax {

void ApplyAction(RallyState& s, DirectionButtons& buttons, const Action& a, Timestamp now) {
  std::lock_guard<std::mutex> guard(s.FixLock);
  switch (a.What) {
    case Action::Kind::Mark:
      RequestMark(s, now);
      break;
    case Action::Kind::Map:
      RequestMapPoint(s, now);
      break;
    case Action::Kind::Trip:
      RequestTripReset(s, now);
      break;
    case Action::Kind::SsFin:
      RequestSsFinish(s, now);
      break;
    case Action::Kind::ReccFin:
      RequestReccFinish(s, now);
      break;
    case Action::Kind::Direction:
      PressDirection(s, buttons, a.Value);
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

ReplaySession::ReplaySession(Config config)
    : config_(std::move(config)),
      clock_(config_.StartDate, config_.Bias),
      log_(config_.MapBaseUrl),
      path_(std::make_unique<PathBuffers>()),
      day_(std::make_unique<DayTrack>()),
      recording_(log_, marks_, *path_, *day_),
      processor_(state_, clock_, recording_, config_.MapBaseUrl) {
  std::lock_guard<std::mutex> guard(state_.FixLock);
  state_.TimeZoneBias = config_.Bias;
  // As after a successful connection.
  state_.GpsConnected = true;
}

void ReplaySession::RunActionsUpTo(int64_t timelineMs) {
  while (nextAction_ < config_.Actions.size() && config_.Actions[nextAction_].AtMs <= timelineMs) {
    const Action& a = config_.Actions[nextAction_++];
    const Timestamp press = TimelineTimestamp(config_.StartDate, a.AtMs);
    clock_.Set(press);
    ApplyAction(state_, buttons_, a, press);
  }
}

void ReplaySession::Feed(std::string_view line, std::ostream& trace) {
  if (line.substr(0, 3) != "$GP") return;
  int64_t localMs = 0;
  if (IsClockLine(line)) {
    localMs = LocalMillisOfLine(line, config_.Bias);
    nowMs_ = timeline_.Place(localMs) + config_.LatencyMs;
  }
  RunActionsUpTo(nowMs_);
  clock_.Set(TimelineTimestamp(config_.StartDate, nowMs_));
  processor_.ProcessSentence(line);
  if (!config_.Trace.empty() && line.substr(0, 6) == "$GPRMC") {
    PrintTraceLine(trace, state_, localMs, config_.Trace);
  }
}

std::span<const Action> ReplaySession::Pending() const {
  return std::span<const Action>(config_.Actions).subspan(nextAction_);
}

}  // namespace ordax
