#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "commands/key_table.h"
#include "engine/state_fields.h"
#include "session/command_table.h"

namespace ordax {

// One scripted command of an actions file: "HH:MM:SS[.sss] COMMAND [ARGS]",
// local time.
struct Action {
  enum class Kind {
    Mark,
    Map,
    Trip,
    SsFin,
    ReccFin,
    Direction,
    Simulate,
    Set,
    Page,
    HeadUp,
    Show,
    Press,     // press CONTROL [TEXT...]: a touch on a button
    DblClick,  // dblclick CONTROL [ROW] [TEXT...]
    Key,       // key [Ctrl+][Alt+][Shift+]KEY [TEXT...]: FormKeyDown on the page shown
  };

  int64_t AtMs = 0;  // on the replay timeline: ms after 00:00 of the start date
  int Line = 0;      // line number in its file, from 1
  Kind What = Kind::Mark;
  Integer Value = 0;  // direction +1, 0, -1; simulate and headup 1 or 0; page index
  const StateField* Field = nullptr;
  std::string Text;  // the value of a set

  // press, dblclick: the control; key: its code and the modifiers held.
  std::string Control;
  int Row = 0;  // dblclick StringGridSs ROW
  int KeyCode = 0;
  KeyModifiers Mods = 0;
  // What the handler may ask (for a key: on the page the file has selected by
  // then), and the answers: how long the dialog stays open on the simulated
  // clock, then the texts left in its fields in focus order ("=" keeps the
  // proposed text, "''" is an empty field, "od=X" types X into EditOD and
  // presses "="), the average table's rows as "km kmh" pairs each added as
  // "Add" adds it ("del" takes the last row off), or "yes"/"no" for a question.
  Asks Dialog = Asks::Nothing;
  int64_t WaitMs = 0;
  std::vector<std::string> Texts;
};

// Parses a line that is neither blank nor a comment. Returns false with a
// message (no file or line in it) when the time, command, field or value is bad.
bool ParseActionLine(std::string_view line, int64_t& msOfDay, Action& out, std::string& error);

// Parses a whole actions file's lines. Blank lines and lines starting with "#"
// are skipped. Times must not go back; a time more than 12 hours before the
// previous one is on the next day; nothing may come while a dialog kept open
// with wait= is still open. A key is looked up on the page the actions have
// selected by then (the program starts on the GPS page), and its texts are
// checked against what it runs there. On failure `error` names `fileName` and
// the line.
bool ParseActions(const std::vector<std::string>& lines, std::string_view fileName,
                  std::vector<Action>& out, std::string& error);

// Reads and parses an actions file.
bool LoadActionFile(const std::string& path, std::vector<Action>& out, std::string& error);

}  // namespace ordax
