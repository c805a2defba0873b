#include "session/path_save_request.h"

#include <mutex>

#include "files/path_file.h"
#include "results/results_table_file.h"

namespace ordax {

bool HandlePathSaveRequest(RallyState& s, const PathBuffers& path, const ReferencePath& ref,
                           ResultsTable& results, const CsvSwitch& csv,
                           const std::string& dataFolder, Clock& clock, MessageSink& errors) {
  std::string kind;
  {
    const FixGuard guard(s);
    if (!s.PathSaveRequest) return false;
    s.PathSaveRequest = false;
    kind = s.PathKind;
  }
  std::string error;
  // Without a folder (a replay that keeps no files) nothing is written, and
  // the stage still gets its row.
  const bool store = !dataFolder.empty();
  // The CSV is an extra: without it the stage must still keep its path and row.
  if (store && csv.On && !ExportStagePathCsv(s, path, ref, dataFolder, clock, error)) {
    errors.ShowError(error);
  }
  if (store && !SaveStagePath(s, path, ref, dataFolder, clock, error)) {
    errors.ShowError(error);
    return true;
  }
  if (kind.starts_with("SS")) {
    StageResult stage;
    {
      const FixGuard guard(s);
      stage = TakeStageResult(s);
    }
    AddStageRow(results, stage);
    RecomputeTotals(results);
    if (store && !SaveResultsTable(dataFolder, results, error)) errors.ShowError(error);
  }
  return true;
}

}  // namespace ordax
