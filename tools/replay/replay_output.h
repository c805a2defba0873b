#pragma once

#include <cstdint>
#include <ostream>
#include <span>

#include "engine/state_fields.h"

namespace ordax {

class ReplaySession;
class TripSession;

// The end-of-run report: every scalar field as Name=value in table order, the
// counts of the recording structures and of the loaded reference path, then
// "--- log" and the event log from the top.
void PrintFinalState(std::ostream& out, ReplaySession& session);

// "--- panels hh:mm:ss.sss" of `timelineMs`, then every control the display
// tick writes, in the view's order, one property a line: Name.Caption=text,
// Name.Color=RRGGBB, Name.Background=RRGGBB (only where one is set) and
// Name.Visible=0|1.
void PrintPanels(std::ostream& out, const TripSession& session, int64_t timelineMs);

// One trace line: the fix's local time "hh:mm:ss.sss", then Name=value for each
// field, blank-separated. Takes FixLock while it reads.
void PrintTraceLine(std::ostream& out, RallyState& s, int64_t localMs,
                    std::span<const StateField* const> fields);

}  // namespace ordax
