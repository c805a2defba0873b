#pragma once

#include <string>

#include "engine/rally_state.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "record/path_buffers.h"
#include "record/reference_path.h"
#include "results/results_table.h"

namespace ordax {

// The CSV switch (the captionless panel Panel1DbgCsv on the GPS page): off at
// start-up, toggled by each double click, never saved.
struct CsvSwitch {
  bool On = false;
};
inline void Panel1DbgCsvDblClick(CsvSwitch& csv) {
  csv.On = !csv.On;
}

// What the refresh tick does with a raised PathSaveRequest: clears it, then the
// CSV export (while the switch is on), the path file, and for an "SS" path the
// stage's row in the results table, totalled and saved. A file that cannot be
// written is shown on `errors`; a failed CSV export goes on to the path file, a
// failed path file ends the store. With no data folder the request is cleared
// and the row added all the same, and no file is written. Returns whether a
// request was handled.
// Takes FixLock for the state.
bool HandlePathSaveRequest(RallyState& s, const PathBuffers& path, const ReferencePath& ref,
                           ResultsTable& results, const CsvSwitch& csv,
                           const std::string& dataFolder, Clock& clock, MessageSink& errors);

}  // namespace ordax
