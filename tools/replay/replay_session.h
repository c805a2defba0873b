#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prompts.h"
#include "replay/action_file.h"
#include "replay/nmea_input.h"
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
// a raw request under FixLock with `now` as the press time, a page change
// through the page control's two handlers, a touch or a key through the
// session's handlers, whose dialogs and questions go to `keypad` and `ask`.
// "show" changes nothing.
void ApplyAction(TripSession& session, const Action& a, Timestamp now, LogMemo& memo,
                 KeypadHost& keypad, Confirmation& ask);

// One headless run of a trip session: a simulated PC clock driven by the
// sentences' own times, and the scripted commands carried out between the lines.
class ReplaySession {
 public:
  struct Config {
    Integer Bias = 0;
    // The time zone that the bias follows across the receiver's dates, as the
    // PC clock's does in the car; none keeps Bias.
    ManualClock::Zone Zone;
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

  // The input lines, read as they are needed, so memory stays flat whatever
  // the input's length, and cut as the car's receive path cuts them. Lines of
  // the GNSS talkers ("$GP", "$GN", ...) go to the sentence processor, as the
  // receive path hands them on; "#" comments and everything else are dropped.
  // The actions and ticks due by a line's clock reading run first, in time
  // order. A dialog an action keeps open with wait= goes on feeding lines and
  // ticks (no actions) until it closes. With trace fields, each RMC writes one
  // line to `out`; with panels, so does each "show". A beep of the regularity
  // zone writes "--- beep hh:mm:ss.sss", an entry refused with a message
  // "--- message hh:mm:ss.sss TEXT". Returns false when the input failed to
  // read on.
  bool Run(SentenceReader& lines, std::ostream& out);

  // The actions whose time the clock never reached.
  std::span<const Action> Pending() const;
  // What did not go as the actions file said, each "LINE: text": a text for a
  // field the dialog did not show, a dialog the input ended in.
  std::span<const std::string> Notes() const { return notes_; }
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
  class Prompts;
  // The zone's beeps and the messages that refuse an entry, as lines of the
  // output at the clock's time.
  class Sounds final : public Beeper, public MessageSink {
   public:
    explicit Sounds(ReplaySession& replay) : replay_(replay) {}
    void Beep() override;
    void ShowError(std::string_view text) override;

   private:
    ReplaySession& replay_;
  };
  void PrintEvent(std::string_view what, std::string_view text);
  struct LineTime {
    bool Clock = false;      // an RMC or GGA: the line moves the clock
    int64_t LocalMs = 0;     // its time field, local
    int64_t TimelineMs = 0;  // where the clock reads at it
  };

  // Whether a line waits to be fed: reads the next one when none does.
  bool HasNext();
  void FeedNext();
  // The clock reading of line `index`, placed on the timeline once.
  LineTime TimeOfLine(std::size_t index);
  void RunUpTo(int64_t timelineMs);
  // The dialog of `a` stays open until `closeMs`: lines and ticks go on.
  void HoldDialog(const Action& a);
  // With a zone: the bias at the first line, as start-up takes it.
  void StartZone(std::string_view line);
  // The bias the simulated PC clock reads a line's time with.
  Integer ClockBias();

  Config config_;
  ManualClock clock_;
  TripSession session_;
  DayTimeline timeline_;
  std::size_t nextAction_ = 0;
  int64_t nowMs_ = 0;
  bool ticking_ = false;  // from the first clock reading on
  int64_t nextTickMs_ = 0;
  ReplayMemo memo_;
  SentenceReader* lines_ = nullptr;  // until the input ends
  bool readFailed_ = false;
  std::string pending_;  // the next line to feed, while havePending_
  bool havePending_ = false;
  std::size_t next_ = 0;  // the number of the next line to feed, from 0
  std::ostream* out_ = nullptr;
  std::size_t placedIndex_ = static_cast<std::size_t>(-1);
  LineTime placed_;
  bool modal_ = false;        // a dialog is open: no action runs
  Integer clockBias_ = 0;     // what the clock read the last line with
  bool offsetMoved_ = false;  // ... and it differs from the one before
  bool zoneStarted_ = false;
  std::vector<std::string> notes_;
  Sounds sounds_{*this};
};

}  // namespace ordax
