/*
 * Switches the program to another data folder in a fixed order: the old folder first receives the
 * results, marks and log, and the new folder's results, marks and waypoints are loaded only after
 * all three saves succeed. Marks are shared under FixLock, which is held just to copy the ring, so
 * the file work here runs outside it.
 */
#include "record/data_folder.h"

#include <mutex>

#include "record/log_file.h"
#include "record/marks_file.h"
#include "record/results_table_file.h"
#include "record/waypoint_file.h"

namespace ordax {

void LoadDataFolderFiles(const std::string& dataFolder, RallyState& s, ResultsTable& results,
                         MarkRing& marks, WayPoints& wayPoints, MessageSink& errors) {
  std::string error;
  results.WriteHeadings();
  results.ClearResults();
  // A failed load is shown and the next file is still tried, so one bad file does not keep the
  // others from loading.
  if (LoadResultsTable(dataFolder, results, error) == ReadResult::Failed) errors.ShowError(error);

  MarkRing loaded;
  if (LoadMarksFile(dataFolder, loaded, error) == ReadResult::Failed) errors.ShowError(error);
  {
    std::lock_guard<std::mutex> guard(s.FixLock);
    // The fresh ring replaces the old one even after a failed load, so marks of the previous
    // folder do not carry over.
    marks = loaded;
  }

  if (LoadWayPointFile(dataFolder, wayPoints, error) == ReadResult::Failed) {
    errors.ShowError(error);
  }
}

bool ButtonDataPathClick(FolderChooser& chooser, Folders& folders, RallyState& s,
                         ResultsTable& results, MarkRing& marks, WayPoints& wayPoints,
                         const EventLog& log, Clock& clock, MessageSink& errors) {
  const std::optional<std::string> chosen = chooser.ChooseFolder();
  if (!chosen || chosen->empty()) return false;

  std::string error;
  MarkRing marksCopy;
  {
    std::lock_guard<std::mutex> guard(s.FixLock);
    marksCopy = marks;
  }
  // The first failed save ends the chain and the folder stays as it was; files already written
  // remain in the old folder.
  if (!SaveResultsTable(folders.DataFolder, results, error) ||
      !SaveMarksFile(folders.DataFolder, marksCopy, error) ||
      !SaveLogFile(log, folders.DataFolder, clock, error)) {
    errors.ShowError(error);
    return false;
  }

  folders.DataFolder = WithTrailingSeparator(*chosen);
  LoadDataFolderFiles(folders.DataFolder, s, results, marks, wayPoints, errors);
  // True means the folder changed, even when a load has shown an error.
  return true;
}

}  // namespace ordax
