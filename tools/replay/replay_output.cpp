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
  }
  text += "--- log\n";
  for (const std::string& line : session.Log().Lines()) {
    text += line;
    text += '\n';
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
