#pragma once

#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/count_direction.h"
#include "engine/rally_state.h"
#include "engine/sentence_processor.h"
#include "platform/clock.h"
#include "record/dialogs.h"
#include "record/mark_ring.h"
#include "record/path_store.h"
#include "record/recording.h"
#include "record/reference_path.h"
#include "record/results_table.h"
#include "replay/action_file.h"
#include "replay/replay_clock.h"

namespace ordax {

// Carries out one scripted command on the state, as the main thread would: under
// FixLock, with `now` as the press time.
void ApplyAction(RallyState& s, DirectionButtons& buttons, const Action& a, Timestamp now);

// One headless run of the trip engine: a rally state with its recording
// structures, a simulated PC clock driven by the sentences' own times, and the
// scripted commands carried out between the lines.
class ReplaySession {
 public:
  struct Config {
    Integer Bias = 0;
    Timestamp StartDate = 0;  // local date, time of day zero
    int LatencyMs = 0;
    std::string MapBaseUrl;
    std::vector<Action> Actions;
    std::vector<const StateField*> Trace;
    std::string DataFolder;  // ends with "/"; empty: no data files
    bool Csv = false;
  };

  // File errors of the data folder go to `errors`.
  ReplaySession(Config config, MessageSink& errors);

  // With a data folder: loads its results table, marks and waypoints, as
  // start-up does. Call once, before the first line.
  void LoadDataFolder();
  // With a data folder: writes what exit writes, named after the clock now.
  void SaveAtExit();

  // One input line without its line end. Lines beginning "$GP" go to the
  // sentence processor, "#" comments and everything else are dropped. With trace
  // fields, each $GPRMC writes one line to `trace`.
  void Feed(std::string_view line, std::ostream& trace);

  // The actions whose time the clock never reached.
  std::span<const Action> Pending() const;
  // Where the simulated clock stands, on the timeline.
  int64_t NowMs() const { return nowMs_; }

  RallyState& State() { return state_; }
  const EventLog& Log() const { return log_; }
  const MarkRing& Marks() const { return marks_; }
  const DayTrack& Track() const { return *day_; }
  const PathBuffers& Path() const { return *path_; }
  const DirectionButtons& Buttons() const { return buttons_; }
  const ResultsTable& Results() const { return *results_; }
  const WayPoints& Ways() const { return *ways_; }

 private:
  void RunActionsUpTo(int64_t timelineMs);

  Config config_;
  MessageSink& errors_;
  RallyState state_;
  ManualClock clock_;
  EventLog log_;
  MarkRing marks_;
  std::unique_ptr<PathBuffers> path_;
  std::unique_ptr<DayTrack> day_;
  Recording recording_;
  SentenceProcessor processor_;
  DirectionButtons buttons_;
  std::unique_ptr<ResultsTable> results_;
  std::unique_ptr<WayPoints> ways_;
  std::unique_ptr<ReferencePath> ref_;
  CsvSwitch csv_;
  DayTimeline timeline_;
  std::size_t nextAction_ = 0;
  int64_t nowMs_ = 0;
};

}  // namespace ordax
