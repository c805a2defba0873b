#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/rally_state.h"

namespace ordax {

// Every scalar field of the rally state by name, in the order of its groups,
// for tools that print or set the state by name. "CurPosUrl" stands for the
// current position's link, read-only.
struct StateField {
  const char* Name;
  std::variant<Word RallyState::*, Extended RallyState::*, Integer RallyState::*,
               bool RallyState::*, std::string RallyState::*, Timestamp RallyState::*,
               RallyData::CurPosSource RallyState::*>
      Member;
};

std::span<const StateField> ScalarFields();
const StateField* FindField(std::string_view name);
// Numbers as "%.15Lg" would print them, booleans 0 or 1, strings as they are.
std::string FieldValueText(const RallyState& s, const StateField& f);
// Numbers read with the shared number reader; whole-number fields must read as
// one that fits, else false and nothing changes. CurPosUrl gives false.
bool SetFieldFromText(RallyState& s, const StateField& f, std::string_view text);

}  // namespace ordax
