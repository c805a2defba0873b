#pragma once

#include <string>
#include <string_view>

#include "engine/rally_state.h"
#include "files/folders.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "record/event_log.h"
#include "record/mark_ring.h"
#include "results/results_table.h"
#include "session/recovery_copy.h"

namespace ordax {

// Loads what a data folder holds for the run: the results table (headings
// written, results emptied, then "ORDAXcarDat.txt"), the marks ring (emptied,
// then "ORDAXcarMark.txt", swapped in under FixLock) and the waypoint list
// ("ORDAXcarWayPnt.txt"). Missing files are skipped silently; a file that exists
// but cannot be read is shown on `errors` and the rest is still loaded. First
// the temporary files that an earlier run left when it died are removed, and
// the recovery copy of a run that died is written out; last, the recovery copy
// of this run moves to the folder.
void LoadDataFolderFiles(const std::string& dataFolder, RallyState& s, ResultsTable& results,
                         MarkRing& marks, WayPoints& wayPoints, RecoveryCopy& recovery,
                         MessageSink& errors);

// PanelDataPath's text: DataFolder, or, while the settings name a folder that
// is missing, that folder, kMissingFolderText and the folder used meanwhile.
constexpr std::string_view kMissingFolderText = " がありません → ";
std::string DataPathCaption(const Folders& folders);

// What the window says of a chosen folder whose name holds a line break or
// another control byte, followed by the name with those bytes shown.
constexpr std::string_view kUnusableFolderText =
    "フォルダ名に改行などの使えない文字があるため、このフォルダは使えません: ";

// ButtonDataPathClick: asks for a folder; a cancel changes nothing, and so
// does a folder whose name UsablePathText refuses, but for the message. Saves into
// the old folder the results table, the marks (when there are any) and the
// event log file (when the log has lines, which it keeps); a file that cannot be
// written is shown and ends the change there, the old folder staying current.
// Then DataFolder becomes the chosen folder with a trailing "/" and its files
// are loaded, and a missing folder the settings named is forgotten. The
// settings file is not written here. Returns whether the folder
// changed. Takes FixLock around the marks.
bool ButtonDataPathClick(FolderChooser& chooser, Folders& folders, RallyState& s,
                         ResultsTable& results, MarkRing& marks, WayPoints& wayPoints,
                         const EventLog& log, RecoveryCopy& recovery, Clock& clock,
                         MessageSink& errors);

}  // namespace ordax
