/*
 * Carries out a pending request to save the driven path: optional CSV export, then the path file,
 * then, for a stage, a new row in the results table. An error in either path step ends the request
 * before the table is touched.
 */
#include "record/path_store.h"

#include <mutex>

#include "record/path_file.h"
#include "record/results_table_file.h"

namespace ordax {

bool HandlePathSaveRequest(RallyState& s, const PathBuffers& path, const ReferencePath& ref,
                           ResultsTable& results, const CsvSwitch& csv,
                           const std::string& dataFolder, Clock& clock, MessageSink& errors) {
  std::string kind;
  {
    std::lock_guard<std::mutex> guard(s.FixLock);
    if (!s.PathSaveRequest) return false;
    // Cleared before saving, so a request is handled once and a failed save is not repeated by the
    // next call.
    s.PathSaveRequest = false;
    kind = s.PathKind;
  }
  std::string error;
  if (csv.On && !ExportStagePathCsv(s, path, ref, dataFolder, clock, error)) {
    errors.ShowError(error);
    return true;
  }
  if (!SaveStagePath(s, path, ref, dataFolder, clock, error)) {
    errors.ShowError(error);
    return true;
  }
  if (kind.starts_with("SS")) {
    StageResult stage;
    {
      std::lock_guard<std::mutex> guard(s.FixLock);
      stage = TakeStageResult(s);
    }
    AddStageRow(results, stage);
    RecomputeTotals(results);
    if (!SaveResultsTable(dataFolder, results, error)) errors.ShowError(error);
  }
  // True means a request was taken up, not that its saves succeeded.
  return true;
}

}  // namespace ordax
