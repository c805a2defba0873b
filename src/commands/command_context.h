#pragma once

#include <string_view>

#include "display/view_set.h"
#include "engine/count_direction.h"
#include "engine/rally_state.h"
#include "files/folders.h"
#include "files/settings_file.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "record/event_log.h"
#include "record/mark_ring.h"
#include "record/path_buffers.h"
#include "record/reference_path.h"
#include "results/results_table.h"

namespace ordax {

// What the co-driver's commands work on, handed over by the session that owns
// it all. Commands take FixLock themselves where they touch the rally state
// and never hold it while a dialog is open.
struct CommandContext {
  RallyState& State;
  EventLog& Log;
  Clock& PcClock;
  ViewSet& View;  // indicator panels and buttons the commands show or hide
  DirectionButtons& Buttons;
  PathBuffers& Path;
  ReferencePath& Reference;
  const WayPoints& Ways;
  ResultsTable& Results;
  const Folders& Files;
  Settings& WindowSettings;
  MessageSink& Errors;
};

// Starts the short flash of a control: its counter at 10 and the control in its
// flash state, an event panel shown or a pressed button hidden. The refresh tick
// counts the flash down and puts the control back (display/flash_table.h).
// A view without the control has nothing to show and only gets the counter.
void StartFlash(const FixGuard& g, ViewSet& view, std::string_view control,
                Integer RallyData::*counter, bool shown);

// The same as StartFlash for the "Start" / "Finish" indicator PanelSs, which
// changes its caption and colour with the command.
void StartSsPanelFlash(const FixGuard& g, ViewSet& view, std::string_view caption, Rgb background);

}  // namespace ordax
