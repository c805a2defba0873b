/*
 * Writes a readable account of a finished run from the session's state, results table, marks and
 * log. The rally state is copied under the lock first, and the stage and liaison helpers append
 * their sentences from that copy. The files a run wrote are found by comparing two folder
 * listings, so the caller has to take the first one before the run writes anything.
 */
#include "replay/replay_summary.h"

#include <mutex>
#include <string_view>
#include <system_error>

#include "engine/display_rules.h"
#include "engine/text.h"
#include "replay/replay_session.h"
#include "results/results_table.h"

namespace ordax {

namespace {

std::string Km(Extended km) {
  // Two decimals of a kilometre are ten-metre steps, the unit TenMetreValue works in.
  return Format("%.2f km", TenMetreValue(km));
}

// "hh:mm:ss.t" of a time of day, the tenths as the panels split them.
std::string TimeOfDay(Extended t) {
  const ClockSplit c = SplitClock(t);
  // Tenths are held at 9 because a value of 10 would print two digits after the point.
  return Format("%.2d:%.2d:%.2d.%d", c.Hours, c.Minutes, c.Seconds, c.Tenths > 9 ? 9 : c.Tenths);
}

std::string HourMinute(Integer hour, Integer minute) {
  return Format("%.2d:%.2d", hour, minute);
}

// An armed or running stage returns early, so the last finished stage is described only in the
// other phases, and only when a stage time above zero is held.
void StageLines(std::string& text, const RallyData& s) {
  switch (s.SsPhase) {
    case 1:
      AppendFormat(text, "Stage: armed for %s, %s\n", HourMinute(s.SsStartHour, s.SsStartMin),
                   Km(s.SsDist));
      return;
    case 2:
      AppendFormat(text, "Stage: running since %s, %s so far over %s of %s\n",
                   HourMinute(s.SsStartHour, s.SsStartMin), StageTimeText(s.SsTime), Km(s.SsTrip),
                   Km(s.SsDist));
      return;
    default:
      break;
  }
  if (!(s.SsTime > 0)) {
    text += "Stage: none finished\n";
    return;
  }
  AppendFormat(
      text, "Last stage: %s to %s, %s over %s (road book %s), average %.1f km/h, top %.1f km/h\n",
      HourMinute(s.SsStartHour, s.SsStartMin), TimeOfDay(s.SsFinTime), StageTimeText(s.SsTime),
      Km(s.SsTrip), Km(s.SsDist), s.SsAve, s.SsMaxSpd);
}

// Adds nothing when the phase is not the liaison and the FIA rules are off. The target and due
// time appear only with a liaison time above zero; the start and the distance driven are printed
// either way.
void LiaisonLine(std::string& text, const RallyData& s) {
  if (s.SsPhase != kSsLiaison && !s.FiaRules) return;  // cleared until the stage's finish
  AppendFormat(text, "Liaison: from %s", HourMinute(s.TcStartHour, s.TcStartMin));
  if (s.TcTime > 0) {
    // Hours and minutes are joined into minutes: 1 h 25 min prints as 85 min.
    AppendFormat(text, ", %d min for %s (target %.1f km/h), due %s",
                 s.TcTimeHour * 60 + s.TcTimeMin, Km(s.TcDist), s.TcTrgAve,
                 HourMinute(s.TcDueHour, s.TcDueMin));
  }
  AppendFormat(text, "; %s driven\n", Km(s.TcTrip));
}

}  // namespace

FolderListing ListDataFolder(const std::string& folder) {
  FolderListing files;
  if (folder.empty()) return files;
  std::error_code ec;
  // Errors go into ec instead of being thrown. A folder that cannot be opened leaves the loop
  // unentered, and a failed step ends it with the files gathered so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code fileError;
    // Subfolders are passed over, so files inside them are not listed.
    if (!it->is_regular_file(fileError)) continue;
    FolderFile f;
    f.Size = it->file_size(fileError);
    f.Written = it->last_write_time(fileError);
    if (!fileError) files[it->path().filename().string()] = f;
  }
  return files;
}

void PrintSummary(std::ostream& out, ReplaySession& session, const std::string& dataFolder,
                  const FolderListing& before) {
  RallyData s;
  {
    RallyState& state = session.State();
    const FixGuard guard(state);
    // The copy lets the formatting below run without the lock, and keeps the stage, liaison and
    // trip figures consistent with one another.
    s = state.Snapshot();
  }
  std::string text = "--- summary\n";
  const ResultsTable& results = session.Results();
  const int rows = results.RowsInUse();
  AppendFormat(text, "Stage results: %d %s\n", rows, rows == 1 ? "stage" : "stages");
  // Table rows are counted from 1, so the last one in use is included.
  for (int row = 1; row <= rows; ++row) {
    AppendFormat(text, "  %s  %s (total %s)  %s km  %s km/h  top %s km/h",
                 results.Cell(ResultsTable::kNo, row), results.Cell(ResultsTable::kTime, row),
                 results.Cell(ResultsTable::kTotal, row), results.Cell(ResultsTable::kDist, row),
                 results.Cell(ResultsTable::kAve, row), results.Cell(ResultsTable::kMax, row));
    if (!results.Cell(ResultsTable::kNote, row).empty()) {
      AppendFormat(text, "  %s", results.Cell(ResultsTable::kNote, row));
    }
    text += '\n';
  }
  StageLines(text, s);
  LiaisonLine(text, s);
  AppendFormat(text, "Recce: %s%s   Trip: %s   Map: %s since the last map point, K %.3f\n",
               Km(s.ReccTrip), s.ReccOn == kReccRunning ? " (running)" : "", Km(s.Trip),
               Km(s.MapTrip / s.MapK), s.MapK);
  AppendFormat(text, "Total trips: %.1f km and %.1f km\n", HundredMetreValue(s.TotalTrip1),
               HundredMetreValue(s.TotalTrip2));
  int entries = 0;
  for (const std::string& line : session.Log().Lines()) {
    // Only lines that begin with "<<" count as entries; other log lines are left out of the
    // number.
    if (line.starts_with("<<")) ++entries;
  }
  AppendFormat(text, "Marks: %d   Log entries: %d\n", session.Marks().MarkRingCount, entries);
  if (!dataFolder.empty()) {
    const FolderListing after = ListDataFolder(dataFolder);
    // Collected apart from the main text because the heading, which comes first, says "none" when
    // nothing was written.
    std::string written;
    for (const auto& [name, file] : after) {
      const auto was = before.find(name);
      // A file with the same size and write time as before the run is taken as unchanged. One that
      // grew from 1200 to 1450 bytes, or is missing from the earlier listing, is reported; a
      // deleted file is not.
      if (was != before.end() && was->second == file) continue;
      AppendFormat(written, "  %s (%d bytes)\n", name, static_cast<long long>(file.Size));
    }
    AppendFormat(text, "Files written to %s:%s\n", dataFolder, written.empty() ? " none" : "");
    text += written;
  }
  out << text;
}

}  // namespace ordax
