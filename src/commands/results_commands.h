#pragma once

#include <optional>

#include "commands/command_context.h"
#include "commands/keypad_form.h"
#include "platform/prompts.h"

namespace ordax {

// The Data page's user operations on the results table of the context. Each
// change is saved at once; a file that cannot be written shows the system's
// error text on the context's MessageSink and the table stays as changed.

// "Clr": asks "データをクリアしますか?"; after a Yes empties rows 1 to 50.
// Returns whether the table was cleared.
bool ButtonSsDatClrClick(CommandContext& c, Confirmation& ask);

// "Save": the CSV export under a name chosen in the data folder, the day's
// results with the PC's date and time proposed. Returns whether a file was
// written.
bool ButtonSsDatSaveClick(CommandContext& c, SaveFileChooser& chooser, Confirmation& ask);

// A double-click on StringGridSs with `row` selected: the "SS Time" dialog with
// the row's Time text without its colons, or nothing when the row is not in use.
std::optional<KeypadForm> BeginStringGridSsDblClick(CommandContext& c, int row);
// Takes the entry into the row's Time cell when it is a valid time (an invalid
// one leaves the cell as it was), then totals and saves the table in every case.
void EndStringGridSsDblClick(CommandContext& c, int row, const KeypadForm& form);

// A double-click on PanelSStm (Ctrl+E) after a finished stage: the "SS Time"
// dialog with the stage time as HHMMSS.S, or nothing when the panel does not act.
std::optional<KeypadForm> BeginPanelSStmDblClick(CommandContext& c);
// The new stage time into the state and the last row of the table; an entry
// that is no number changes nothing.
void EndPanelSStmDblClick(CommandContext& c, const KeypadForm& form);

}  // namespace ordax
