/*
 * Moves the session's records between memory and disk at both ends of a run. A failed step is
 * shown on a MessageSink and the next one still runs, so one bad file does not stop the others. At
 * exit the recovery copy is given up only after marks, log and day track have been saved without
 * an error. Since showing an error may itself add a log line, the log file can be written twice.
 */
#include "session/startup_exit_files.h"

#include <mutex>

#include "files/day_track_file.h"
#include "files/log_file.h"
#include "files/marks_waypoints_file.h"
#include "files/text_file.h"
#include "platform/diagnostics.h"
#include "platform/file_replacer.h"
#include "session/data_folder.h"

namespace ordax {

void LoadFilesAtStartup(const std::string& programFolder, Folders& folders, Settings& settings,
                        RallyState& s, ResultsTable& results, MarkRing& marks, WayPoints& wayPoints,
                        RecoveryCopy& recovery, MessageSink& errors,
                        const std::string& defaultDataFolder) {
  folders.ProgramFolder = WithTrailingSeparator(programFolder);
  // LoadSettingsFile gets both folders filled in and may change DataFolder, so the code below
  // reads folders.DataFolder again and not `defaultDataFolder`.
  folders.DataFolder =
      defaultDataFolder.empty() ? folders.ProgramFolder : WithTrailingSeparator(defaultDataFolder);
  std::string error;
  std::vector<int> refused;
  if (!LoadSettingsFile(folders, settings, s, error, &refused)) errors.ShowError(error);
  if (!refused.empty()) errors.ShowError(RefusedSettingsText(refused));
  // The data folder is swept as it is loaded.
  if (folders.ProgramFolder != folders.DataFolder &&
      !RemoveLeftoverTemporaries(folders.ProgramFolder, error)) {
    errors.ShowError(error);
  }
  LoadDataFolderFiles(folders.DataFolder, s, results, marks, wayPoints, recovery, errors);
}

UnattendedErrors::UnattendedErrors(EventLog& log) : log_(log) {}

void UnattendedErrors::ShowError(std::string_view text) {
  ReportFailure(text);
  // This entry changes the log's generation, by which SaveDataFolderFilesAtExit knows that its log
  // file is out of date.
  log_.LogEvent("", std::string(kUnattendedErrorText) + std::string(text), "", "", 0, 0);
  ++count_;
}

bool SaveDataFolderFilesAtExit(const std::string& dataFolder, RallyState& s, const MarkRing& marks,
                               EventLog& log, const DayTrack& dayTrack, RecoveryCopy& recovery,
                               Clock& clock, MessageSink& errors, const ExitStep& more) {
  bool ok = true;
  std::string error;
  MarkRing marksCopy;
  {
    // The marks are copied under the guard and written after it ends, so a slow disk does not keep
    // FixLock held.
    const FixGuard guard(s);
    marksCopy = marks;
  }
  if (!SaveMarksFile(dataFolder, marksCopy, error)) {
    errors.ShowError(error);
    ok = false;
  }
  std::string logName;
  if (!SaveLogFile(log, dataFolder, clock, error, &logName)) {
    errors.ShowError(error);
    ok = false;
  }
  // An error of the marks file came before the log was saved and is in that file; entries made
  // from here on make the generation differ.
  const std::uint64_t logged = log.Generation();
  if (!SaveDayTrack(dayTrack, dataFolder, clock, error)) {
    errors.ShowError(error);
    ok = false;
  }
  // `ok` speaks for the three saves above. If the marks fail and the other two succeed, it is
  // false, Remove is not called and the copy stays.
  if (ok && !recovery.Remove(error)) {
    errors.ShowError(error);
    ok = false;
  }
  // The copy holds none of these: their failure does not keep it.
  if (more && !more(errors)) ok = false;
  // An exit that nobody watches puts its errors into the log: those that came
  // after the log file was written go into it once more.
  if (!logName.empty() && log.Generation() != logged &&
      !ReplaceFile(dataFolder + logName, EncodeTextLines(log.Lines()), error)) {
    // Not shown on `errors`: a sink that logs would add a line that the log file no longer takes
    // in.
    ReportFailure(error);
    ok = false;
  }
  return ok;
}

bool SaveFilesAtExit(const Folders& folders, const Settings& settings, RallyState& s,
                     const MarkRing& marks, EventLog& log, const DayTrack& dayTrack,
                     RecoveryCopy& recovery, Clock& clock, MessageSink& errors,
                     const ExitStep& more) {
  bool ok = true;
  std::string error;
  if (!SaveSettingsFile(folders, settings, s, error)) {
    errors.ShowError(error);
    ok = false;
  }
  // The call stands left of `&&` so that it runs even when the settings file failed.
  return SaveDataFolderFilesAtExit(folders.DataFolder, s, marks, log, dayTrack, recovery, clock,
                                   errors, more) &&
         ok;
}

}  // namespace ordax
