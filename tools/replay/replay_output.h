#pragma once

#include <cstdint>
#include <ostream>
#include <span>

#include "engine/state_fields.h"

namespace ordax {

class ReplaySession;

// The end-of-run report: every scalar field as Name=value in table order, the
// counts of the recording structures, then "--- log" and the event log from the
// top.
void PrintFinalState(std::ostream& out, ReplaySession& session);

// One trace line: the fix's local time "hh:mm:ss.sss", then Name=value for each
// field, blank-separated. Takes FixLock while it reads.
void PrintTraceLine(std::ostream& out, RallyState& s, int64_t localMs,
                    std::span<const StateField* const> fields);

}  // namespace ordax
