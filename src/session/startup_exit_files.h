#pragma once

#include <string>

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
// event log is created empty by its owner before this. Errors go to `errors`.
void LoadFilesAtStartup(const std::string& programFolder, Folders& folders, Settings& settings,
                        RallyState& s, ResultsTable& results, MarkRing& marks, WayPoints& wayPoints,
                        RecoveryCopy& recovery, MessageSink& errors,
                        const std::string& defaultDataFolder = {});

// What exit writes into the data folder, in order: the marks file (only with
// marks), the event log file (only with lines), the day track file (only with
// records), the last two named after the time now. A file that cannot be written
// is shown and the others are still written, so one bad file loses no other
// record of the day. Once all are written, the recovery copy is removed; it
// stays for the next start otherwise. Returns whether every step succeeded.
bool SaveDataFolderFilesAtExit(const std::string& dataFolder, RallyState& s, const MarkRing& marks,
                               const EventLog& log, const DayTrack& dayTrack,
                               RecoveryCopy& recovery, Clock& clock, MessageSink& errors);

// The whole exit: the settings file into ProgramFolder, then the above.
bool SaveFilesAtExit(const Folders& folders, const Settings& settings, RallyState& s,
                     const MarkRing& marks, const EventLog& log, const DayTrack& dayTrack,
                     RecoveryCopy& recovery, Clock& clock, MessageSink& errors);

}  // namespace ordax
