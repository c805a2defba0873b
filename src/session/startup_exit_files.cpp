#include "session/startup_exit_files.h"

#include <mutex>

#include "files/day_track_file.h"
#include "files/log_file.h"
#include "files/marks_waypoints_file.h"
#include "platform/file_replacer.h"
#include "session/data_folder.h"

namespace ordax {

void LoadFilesAtStartup(const std::string& programFolder, Folders& folders, Settings& settings,
                        RallyState& s, ResultsTable& results, MarkRing& marks, WayPoints& wayPoints,
                        RecoveryCopy& recovery, MessageSink& errors,
                        const std::string& defaultDataFolder) {
  folders.ProgramFolder = WithTrailingSeparator(programFolder);
  folders.DataFolder =
      defaultDataFolder.empty() ? folders.ProgramFolder : WithTrailingSeparator(defaultDataFolder);
  std::string error;
  if (!LoadSettingsFile(folders, settings, s, error)) errors.ShowError(error);
  // The data folder is swept as it is loaded.
  if (folders.ProgramFolder != folders.DataFolder &&
      !RemoveLeftoverTemporaries(folders.ProgramFolder, error)) {
    errors.ShowError(error);
  }
  LoadDataFolderFiles(folders.DataFolder, s, results, marks, wayPoints, recovery, errors);
}

bool SaveDataFolderFilesAtExit(const std::string& dataFolder, RallyState& s, const MarkRing& marks,
                               const EventLog& log, const DayTrack& dayTrack,
                               RecoveryCopy& recovery, Clock& clock, MessageSink& errors) {
  bool ok = true;
  std::string error;
  MarkRing marksCopy;
  {
    const FixGuard guard(s);
    marksCopy = marks;
  }
  if (!SaveMarksFile(dataFolder, marksCopy, error)) {
    errors.ShowError(error);
    ok = false;
  }
  if (!SaveLogFile(log, dataFolder, clock, error)) {
    errors.ShowError(error);
    ok = false;
  }
  if (!SaveDayTrack(dayTrack, dataFolder, clock, error)) {
    errors.ShowError(error);
    ok = false;
  }
  if (ok && !recovery.Remove(error)) {
    errors.ShowError(error);
    ok = false;
  }
  return ok;
}

bool SaveFilesAtExit(const Folders& folders, const Settings& settings, RallyState& s,
                     const MarkRing& marks, const EventLog& log, const DayTrack& dayTrack,
                     RecoveryCopy& recovery, Clock& clock, MessageSink& errors) {
  bool ok = true;
  std::string error;
  if (!SaveSettingsFile(folders, settings, s, error)) {
    errors.ShowError(error);
    ok = false;
  }
  return SaveDataFolderFilesAtExit(folders.DataFolder, s, marks, log, dayTrack, recovery, clock,
                                   errors) &&
         ok;
}

}  // namespace ordax
