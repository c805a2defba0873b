#pragma once

#include <string>

#include "engine/rally_state.h"

namespace ordax {

// The event-log texts of the stage and liaison entries, shared by the first
// entry ("<<SS>>", "<<TC>>") and its corrections ("<<SS(replace)>>",
// "<<TC(replace)>>"), so a correction reads exactly like the entry it replaces.

// "%.2d:%.2d %.2fkm": SS start and stage distance.
std::string SsEntryText(const RallyData& s);
// "%.2d:%.2d + %.2d:%.2d = %.2d:%.2d %.2fkm (%.1fkm/h)": the liaison that
// follows the stage, noted only under the "FIA" rules.
std::string SsLiaisonNote(const RallyData& s);
// "%.2d:%.2d + %.2d:%.2d = %.2d:%.2d": liaison start, target time, due time.
std::string TcEntryText(const RallyData& s);
// "%.2fkm (%.1fkm/h)": liaison distance and target average.
std::string TcEntryNote(const RallyData& s);

}  // namespace ordax
