/*
 * Connects the results page's buttons and double clicks to the results functions, handing them the
 * table, data folder and error sink from the context. The time edits run in two halves: Begin
 * offers a preset text or nothing, and End applies what was typed.
 */
#include "commands/results_commands.h"

#include <string>
#include <string_view>

#include "commands/keypad_form.h"
#include "results/results_buttons.h"
#include "results/stage_time_correction.h"

namespace ordax {

namespace {

constexpr std::string_view kStageTimeLabel = "SS Time";
constexpr std::string_view kStageTimeHint = "(HN)NSS.S";

}  // namespace

bool ButtonSsDatClrClick(CommandContext& c, Confirmation& ask) {
  // Picks the overload that takes the table and folder, not this function again.
  return ButtonSsDatClrClick(c.Results, c.Files.DataFolder, ask, c.Errors);
}

bool ButtonSsDatSaveClick(CommandContext& c, SaveFileChooser& chooser, Confirmation& ask) {
  return ButtonSsDatSaveClick(c.Results, c.Files.DataFolder, c.PcClock.Now(), chooser, ask,
                              c.Errors);
}

std::optional<KeypadForm> BeginStringGridSsDblClick(CommandContext& c, int row) {
  std::optional<std::string> preset = StringGridSsPreset(c.Results, row);
  // Without a preset no dialog opens, so there is no form for End to apply.
  if (!preset) return std::nullopt;
  return ValueForm(kStageTimeLabel, kStageTimeHint, std::move(*preset));
}

void EndStringGridSsDblClick(CommandContext& c, int row, const KeypadForm& form) {
  std::string error;
  // The row is not kept in the form, so the caller must pass the same one it gave to Begin.
  if (!StringGridSsApply(c.Results, row, form.Text(kValueEdit), c.Files.DataFolder, error)) {
    c.Errors.ShowError(error);
  }
}

std::optional<KeypadForm> BeginPanelSStmDblClick(CommandContext& c) {
  std::optional<std::string> preset = PanelSStmPreset(c.State);
  if (!preset) return std::nullopt;
  return ValueForm(kStageTimeLabel, kStageTimeHint, std::move(*preset));
}

void EndPanelSStmDblClick(CommandContext& c, const KeypadForm& form) {
  std::string error;
  PanelSStmApply(c.State, c.Results, form.Text(kValueEdit), c.Files.DataFolder, error);
  // Here the error text decides, not a return value, so an ignored entry shows a message only if
  // it left a text.
  if (!error.empty()) c.Errors.ShowError(error);
}

}  // namespace ordax
