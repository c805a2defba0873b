#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/rally_state.h"
#include "files/folders.h"
#include "files/settings_file.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "record/day_track.h"
#include "record/event_log.h"
#include "record/mark_ring.h"
#include "results/results_table.h"
#include "session/recovery_copy.h"

namespace ordax {

// Start-up, in order: ProgramFolder and DataFolder (`defaultDataFolder`, or
// the program folder when that is empty, until the settings file names
// another), the settings file, the program folder's leftover temporaries, then
// the data folder's (swept the same way), the recovery copy a run that died
// left there, results table, marks and waypoints (LoadDataFolderFiles). The
// event log is created empty by its owner before this. Errors go to `errors`,
// and so, once, do the settings lines refused for the bytes they hold.
void LoadFilesAtStartup(const std::string& programFolder, Folders& folders, Settings& settings,
                        RallyState& s, ResultsTable& results, MarkRing& marks, WayPoints& wayPoints,
                        RecoveryCopy& recovery, MessageSink& errors,
                        const std::string& defaultDataFolder = {});

// The exit's errors when nobody can answer a message (a termination signal,
// the ignition turned off): each goes to stderr as one line and onto the event
// log, which the exit writes into the data folder, and nothing waits for a
// touch.
class UnattendedErrors final : public MessageSink {
 public:
  explicit UnattendedErrors(EventLog& log);
  void ShowError(std::string_view text) override;
  int Count() const { return count_; }

 private:
  EventLog& log_;
  int count_ = 0;
};

// The log line of an error that UnattendedErrors takes, before the error text.
constexpr std::string_view kUnattendedErrorText = "終了時に書けなかったファイル: ";

// More of the data folder's files that exit writes (the regularity table),
// after the day track; false when one failed, shown on the sink given.
using ExitStep = std::function<bool(MessageSink& errors)>;

// What exit writes into the data folder, in order: the marks file (only with
// marks), the event log file (only with lines), the day track file (only with
// records), the last two named after the time now. A file that cannot be written
// is shown and the others are still written, so one bad file loses no other
// record of the day. Once all are written, the recovery copy is removed; it
// stays for the next start otherwise. Then `more`, whose failure leaves the
// copy alone (it holds none of those files). When errors went onto the log
// after its file was written (UnattendedErrors), the file is written again
// with them. Returns whether every step succeeded.
bool SaveDataFolderFilesAtExit(const std::string& dataFolder, RallyState& s, const MarkRing& marks,
                               EventLog& log, const DayTrack& dayTrack, RecoveryCopy& recovery,
                               Clock& clock, MessageSink& errors, const ExitStep& more = {});

// The whole exit: the settings file into ProgramFolder, then the above.
bool SaveFilesAtExit(const Folders& folders, const Settings& settings, RallyState& s,
                     const MarkRing& marks, EventLog& log, const DayTrack& dayTrack,
                     RecoveryCopy& recovery, Clock& clock, MessageSink& errors,
                     const ExitStep& more = {});

}  // namespace ordax
