/*
 * Fills the in-memory tables from a data folder and switches the run from one folder to another. A
 * switch saves into the old folder first, then changes the folder name and runs the loader. The
 * loader goes on past a failed step, while a failed save stops the switch. FixGuard is held here
 * just to copy the marks ring, not during file work.
 */
#include "session/data_folder.h"

#include <mutex>

#include "files/log_file.h"
#include "files/marks_waypoints_file.h"
#include "platform/file_replacer.h"
#include "platform/outside_text.h"
#include "results/results_table_file.h"

namespace ordax {

void LoadDataFolderFiles(const std::string& dataFolder, RallyState& s, ResultsTable& results,
                         MarkRing& marks, WayPoints& wayPoints, RecoveryCopy& recovery,
                         MessageSink& errors) {
  std::string error;
  if (!RemoveLeftoverTemporaries(dataFolder, error)) errors.ShowError(error);
  // Before the marks file is read: the copy may replace it.
  if (!recovery.TakeOver(dataFolder, error)) errors.ShowError(error);
  results.WriteHeadings();
  results.ClearResults();
  if (LoadResultsTable(dataFolder, results, error) == ReadResult::Failed) errors.ShowError(error);

  // The swap below happens even when the read fails, so the former folder's marks are not carried
  // over.
  MarkRing loaded;
  if (LoadMarksFile(dataFolder, loaded, error) == ReadResult::Failed) errors.ShowError(error);
  {
    const FixGuard guard(s);
    marks = loaded;
  }

  if (LoadWayPointFile(dataFolder, wayPoints, error) == ReadResult::Failed) {
    errors.ShowError(error);
  }
  // Follow takes the ring as what the marks file holds, so it must come after the swap.
  if (!recovery.Follow(dataFolder, error)) errors.ShowError(error);
}

std::string DataPathCaption(const Folders& folders) {
  if (folders.MissingDataFolder.empty()) return folders.DataFolder;
  return folders.MissingDataFolder + std::string(kMissingFolderText) + folders.DataFolder;
}

bool ButtonDataPathClick(FolderChooser& chooser, Folders& folders, RallyState& s,
                         ResultsTable& results, MarkRing& marks, WayPoints& wayPoints,
                         const EventLog& log, RecoveryCopy& recovery, Clock& clock,
                         MessageSink& errors) {
  const std::optional<std::string> chosen = chooser.ChooseFolder();
  if (!chosen || chosen->empty()) return false;
  // The name goes into the settings file as a line of its own.
  if (!UsablePathText(*chosen)) {
    errors.ShowError(std::string(kUnusableFolderText) + ShownText(*chosen));
    return false;
  }

  std::string error;
  MarkRing marksCopy;
  {
    const FixGuard guard(s);
    marksCopy = marks;
  }
  // The first failure skips the saves after it, but files already written stay. Saving comes
  // before the load because the load empties the results and replaces the marks.
  if (!SaveResultsTable(folders.DataFolder, results, error) ||
      !SaveMarksFile(folders.DataFolder, marksCopy, error) ||
      !SaveLogFile(log, folders.DataFolder, clock, error)) {
    errors.ShowError(error);
    return false;
  }

  folders.DataFolder = WithTrailingSeparator(*chosen);
  folders.MissingDataFolder.clear();
  LoadDataFolderFiles(folders.DataFolder, s, results, marks, wayPoints, recovery, errors);
  return true;
}

}  // namespace ordax
