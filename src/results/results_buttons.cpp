#include "results/results_buttons.h"

#include "results/results_table_file.h"

namespace ordax {

bool ButtonSsDatClrClick(ResultsTable& table, const std::string& dataFolder, Confirmation& ask,
                         MessageSink& errors) {
  if (!ask.AskYesCancel(kClearResultsQuestion)) return false;
  table.ClearResults();
  std::string error;
  if (!SaveResultsTable(dataFolder, table, error)) errors.ShowError(error);
  return true;
}

bool ButtonSsDatSaveClick(const ResultsTable& table, const std::string& dataFolder,
                          SaveFileChooser& chooser, MessageSink& errors) {
  const std::optional<std::string> chosen = chooser.ChooseSaveFile(dataFolder, kCsvFilter);
  if (!chosen || chosen->empty()) return false;
  std::string error;
  if (!ExportResultsCsv(WithCsvExtension(*chosen), table, error)) {
    errors.ShowError(error);
    return false;
  }
  return true;
}

}  // namespace ordax
