#include "replay/replay_session.h"

#include <mutex>

#include "engine/requests.h"
#include "record/data_folder.h"
#include "record/startup_exit_files.h"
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

ReplaySession::ReplaySession(Config config, MessageSink& errors)
    : config_(std::move(config)),
      errors_(errors),
      clock_(config_.StartDate, config_.Bias),
      log_(config_.MapBaseUrl),
      path_(std::make_unique<PathBuffers>()),
      day_(std::make_unique<DayTrack>()),
      recording_(log_, marks_, *path_, *day_),
      processor_(state_, clock_, recording_, config_.MapBaseUrl),
      results_(std::make_unique<ResultsTable>()),
      ways_(std::make_unique<WayPoints>()),
      ref_(std::make_unique<ReferencePath>()) {
  csv_.On = config_.Csv;
  results_->WriteHeadings();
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
  // What the next display tick does with a finished path.
  if (!config_.DataFolder.empty()) {
    HandlePathSaveRequest(state_, *path_, *ref_, *results_, csv_, config_.DataFolder, clock_,
                          errors_);
  }
  if (!config_.Trace.empty() && line.substr(0, 6) == "$GPRMC") {
    PrintTraceLine(trace, state_, localMs, config_.Trace);
  }
}

void ReplaySession::LoadDataFolder() {
  if (config_.DataFolder.empty()) return;
  LoadDataFolderFiles(config_.DataFolder, state_, *results_, marks_, *ways_, errors_);
}

void ReplaySession::SaveAtExit() {
  if (config_.DataFolder.empty()) return;
  SaveDataFolderFilesAtExit(config_.DataFolder, state_, marks_, log_, *day_, clock_, errors_);
}

std::span<const Action> ReplaySession::Pending() const {
  return std::span<const Action>(config_.Actions).subspan(nextAction_);
}

}  // namespace ordax
