#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/state_fields.h"

namespace ordax {

// One scripted command of an actions file: "HH:MM:SS[.sss] COMMAND [ARGS]",
// local time.
struct Action {
  enum class Kind { Mark, Map, Trip, SsFin, ReccFin, Direction, Simulate, Set, Page, HeadUp, Show };

  int64_t AtMs = 0;  // on the replay timeline: ms after 00:00 of the start date
  int Line = 0;      // line number in its file, from 1
  Kind What = Kind::Mark;
  Integer Value = 0;  // direction +1, 0, -1; simulate and headup 1 or 0; page index
  const StateField* Field = nullptr;
  std::string Text;  // the value of a set
};

// Parses a line that is neither blank nor a comment. Returns false with a
// message (no file or line in it) when the time, command, field or value is bad.
bool ParseActionLine(std::string_view line, int64_t& msOfDay, Action& out, std::string& error);

// Parses a whole actions file's lines. Blank lines and lines starting with "#"
// are skipped. Times must not go back; a time more than 12 hours before the
// previous one is on the next day. On failure `error` names `fileName` and the
// line.
bool ParseActions(const std::vector<std::string>& lines, std::string_view fileName,
                  std::vector<Action>& out, std::string& error);

// Reads and parses an actions file.
bool LoadActionFile(const std::string& path, std::vector<Action>& out, std::string& error);

}  // namespace ordax
