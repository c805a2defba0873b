/*
 * Turns the state of a replay run into plain text: a final dump, the panel controls or one trace
 * line. Each printer builds its whole text in a string and writes it to the stream once at the
 * end. The two that read the rally state hold a FixGuard only while they collect values, so the
 * stream is written with the guard released.
 */
#include "replay/replay_output.h"

#include <mutex>
#include <string>

#include "replay/replay_clock.h"
#include "replay/replay_session.h"

namespace ordax {

void PrintFinalState(std::ostream& out, ReplaySession& session) {
  RallyState& s = session.State();
  std::string text;
  {
    // One guard spans the scalar fields and the counts, so they come from the same locked pass;
    // the log is read after it.
    const FixGuard guard(s);
    for (const StateField& f : ScalarFields()) {
      text += f.Name;
      text += '=';
      text += FieldValueText(s, f);
      text += '\n';
    }
    text += "PathCount=" + std::to_string(s.PathCount) + "\n";
    text += "RecentPosCount=" + std::to_string(s.RecentPosCount) + "\n";
    text += "MarkRingCount=" + std::to_string(session.Marks().MarkRingCount) + "\n";
    text += "DayTrackCount=" + std::to_string(session.Track().DayTrackCount) + "\n";
    text += "RefCount=" + std::to_string(session.Session().Reference().RefCount) + "\n";
  }
  text += "--- log\n";
  for (const std::string& line : session.Log().Lines()) {
    text += line;
    text += '\n';
  }
  out << text;
}

void PrintPanels(std::ostream& out, const TripSession& session, int64_t timelineMs) {
  const ViewSet& view = session.View();
  auto rgb = [](Rgb c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string t(6, '0');
    // Fills from the last digit backwards, four bits a step, so leading zeros stay: 0x12AB gives
    // "0012AB".
    for (std::size_t i = 6; i-- > 0; c >>= 4) t[i] = kHex[c & 0xF];
    return t;
  };
  // The timeline can run past midnight, so only the time of day is shown: 90000000 ms prints as
  // 01:00:00.000.
  std::string text = "--- panels " + ClockTextMs(timelineMs % kMsPerDay) + "\n";
  for (ViewSet::Id id : session.TickControls()) {
    const std::string& name = view.Name(id);
    const ControlView& c = view[id];
    text += name + ".Caption=" + c.Caption + "\n";
    text += name + ".Color=" + rgb(c.Color) + "\n";
    if (c.Background) text += name + ".Background=" + rgb(*c.Background) + "\n";
    text += name + ".Visible=" + (c.Visible ? "1" : "0") + "\n";
  }
  out << text;
}

void PrintTraceLine(std::ostream& out, RallyState& s, int64_t localMs,
                    std::span<const StateField* const> fields) {
  std::string text = ClockTextMs(localMs);
  {
    const FixGuard guard(s);
    for (const StateField* f : fields) {
      text += ' ';
      text += f->Name;
      text += '=';
      text += FieldValueText(s, *f);
    }
  }
  text += '\n';
  out << text;
}

}  // namespace ordax
