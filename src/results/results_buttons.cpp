/*
 * Runs the clear and save buttons of the results table, with questions and error messages going
 * through the interfaces passed in. Both handlers stop at a refused or empty answer, before the
 * table or a file is touched. Clearing changes the table and then rewrites the results file;
 * saving only exports the table and leaves it as it is. Folder and file name are joined as they
 * stand, so `dataFolder` must end with its slash.
 */
#include "results/results_buttons.h"

#include <filesystem>
#include <system_error>

#include "files/time_named_file.h"
#include "results/results_table_file.h"

namespace ordax {

bool ButtonSsDatClrClick(ResultsTable& table, const std::string& dataFolder, Confirmation& ask,
                         MessageSink& errors) {
  if (!ask.AskYesCancel(kClearResultsQuestion)) return false;
  table.ClearResults();
  std::string error;
  // A failed save is shown, but the rows in memory are already empty, so the result is still true.
  if (!SaveResultsTable(dataFolder, table, error)) errors.ShowError(error);
  return true;
}

namespace {

// Anything of that name, a dangling link included.
bool NameTaken(const std::string& path) {
  std::error_code ec;
  // A path that cannot be examined gives a type other than not_found and so counts as taken.
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string ProposedResultsCsvName(const std::string& dataFolder, Timestamp now) {
  constexpr int kMinutesTried = 24 * 60;
  for (int minute = 0; minute < kMinutesTried; ++minute) {
    // A Timestamp counts in days, so a minute is 1/1440: minute 90 adds 0.0625.
    const std::string name =
        "ORDAXcarDat" + FileTimeStamp(now + minute / (kSecondsPerDay / 60.0)) + ".csv";
    if (!NameTaken(dataFolder + name)) return name;
  }
  // A day of names taken: the dialog asks before this one is replaced.
  return "ORDAXcarDat" + FileTimeStamp(now) + ".csv";
}

bool ButtonSsDatSaveClick(const ResultsTable& table, const std::string& dataFolder, Timestamp now,
                          SaveFileChooser& chooser, Confirmation& ask, MessageSink& errors) {
  const std::optional<std::string> chosen =
      chooser.ChooseSaveFile(dataFolder, ProposedResultsCsvName(dataFolder, now), kCsvFilter);
  if (!chosen || chosen->empty()) return false;
  const std::string path = WithCsvExtension(*chosen);
  // The chooser asked about the name it showed, not about this one.
  if (path != *chosen && NameTaken(path) &&
      !ask.AskYesCancel(BaseName(path) + std::string(kReplaceFileQuestion))) {
    return false;
  }
  std::string error;
  if (!ExportResultsCsv(path, table, error)) {
    errors.ShowError(error);
    return false;
  }
  return true;
}

}  // namespace ordax
