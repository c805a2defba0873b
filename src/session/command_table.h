#pragma once

#include <span>
#include <string_view>

#include "commands/key_table.h"
#include "commands/keypad_form.h"
#include "platform/prompts.h"

namespace ordax {

class TripSession;

// What a handler may ask while it runs, so that a script's answers can be
// checked against it before anything runs. A dialog is only shown when the
// handler's guard lets it act.
enum class Asks {
  Nothing,
  SsStartDialog,    // TOKBottomDlgSsSta: four fields
  TcDialog,         // TOKBottomDlgTc: three fields
  ValueDialog,      // TOKBottomDlg: one field
  MapFactorDialog,  // TOKBottomDlg with the K calculator: Edit and EditOD, and "="
  YesCancel,        // a question with Yes and Cancel
  RegTableDialog,   // TOKBottomDlgReg: rows of km and km/h, added one by one
};

// The entry fields of a dialog, in focus order (none for Nothing and YesCancel).
int DialogFieldCount(Asks asks);

// What the handler of one gesture shows the co-driver through.
struct CommandPrompts {
  int Row = 0;  // the grid row of the selected cell, for StringGridSs
  KeypadHost& Keypad;
  Confirmation& Ask;
};

// One row of the dispatch table: a control's handler for one gesture
// (commands/key_table.h), named after the control as the window names it, as the
// key table names it too.
struct CommandEntry {
  Gesture What;
  std::string_view Control;
  Asks Dialog;
  bool TakesRow;  // the gesture names a grid row
  void (*Run)(TripSession& session, const CommandPrompts& prompts);
};

// Every control the session can run, by gesture and name.
std::span<const CommandEntry> CommandTable();
// The entry of `control` for `what`; nothing for a name without one.
const CommandEntry* FindCommand(Gesture what, std::string_view control);

}  // namespace ordax
