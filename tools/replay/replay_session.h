#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prompts.h"
#include "replay/action_file.h"
#include "replay/replay_clock.h"
#include "session/trip_session.h"

namespace ordax {

// The Log page's memo of a replay: nobody types into it, so leaving the page
// takes back what entering it copied, unless entries came in meanwhile.
class ReplayMemo final : public LogMemo {
 public:
  std::vector<std::string> MemoLines() const override { return lines_; }
  void SetMemoLines(const std::vector<std::string>& lines) override { lines_ = lines; }

 private:
  std::vector<std::string> lines_;
};

// Carries out one scripted command on the session, as the main thread would:
// a button under FixLock with `now` as the press time, a page change through
// the page control's two handlers. "show" changes nothing.
void ApplyAction(TripSession& session, const Action& a, Timestamp now, LogMemo& memo);

// One headless run of a trip session: a simulated PC clock driven by the
// sentences' own times, and the scripted commands carried out between the lines.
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
    bool Tick = false;    // the display tick every kTickMs of the clock
    bool Panels = false;  // "show" prints the controls the tick writes
  };
  static constexpr int64_t kTickMs = 50;

  // File errors of the data folder go to `errors`.
  ReplaySession(Config config, MessageSink& errors);

  // With a data folder: loads its results table, marks and waypoints, as
  // start-up does. Call once, before the first line.
  void LoadDataFolder();
  // With a data folder: writes what exit writes, named after the clock now.
  void SaveAtExit();

  // One input line without its line end. Lines beginning "$GP" go to the
  // sentence processor, "#" comments and everything else are dropped. The
  // actions and ticks due by the line's clock reading run first, in time order.
  // With trace fields, each $GPRMC writes one line to `out`; with panels, so
  // does each "show".
  void Feed(std::string_view line, std::ostream& out);

  // The actions whose time the clock never reached.
  std::span<const Action> Pending() const;
  // Where the simulated clock stands, on the timeline.
  int64_t NowMs() const { return nowMs_; }

  TripSession& Session() { return session_; }
  RallyState& State() { return session_.State(); }
  const EventLog& Log() const { return session_.Log(); }
  const MarkRing& Marks() const { return session_.Marks(); }
  const DayTrack& Track() const { return session_.Track(); }
  const PathBuffers& Path() const { return session_.Path(); }
  const DirectionButtons& Buttons() const { return session_.Buttons(); }
  const ResultsTable& Results() const { return session_.Results(); }
  const WayPoints& Ways() const { return session_.Ways(); }

 private:
  void RunUpTo(int64_t timelineMs, std::ostream& out);

  Config config_;
  ManualClock clock_;
  TripSession session_;
  DayTimeline timeline_;
  std::size_t nextAction_ = 0;
  int64_t nowMs_ = 0;
  bool ticking_ = false;  // from the first clock reading on
  int64_t nextTickMs_ = 0;
  ReplayMemo memo_;
};

}  // namespace ordax
