#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/rally_state.h"
#include "results/results_table.h"

namespace ordax {

// The two hand corrections of a stage time. The keypad dialog ("SS Time",
// hint "(HN)NSS.S") is the window's; these take the text it opens with and the
// text it closes with.

// StringGridSsDblClick on `row`: the Time text with every ":" removed, or
// nothing when the row is not in use (then nothing happens at all).
std::optional<std::string> StringGridSsPreset(const ResultsTable& table, int row);

// Reads a grid entry by its length (5: mss.t, 6: mmss.t, 7: hmmss.t, 8: hhmmss.t,
// the character before the tenths not examined) or "0" into tenths of a second.
// Nothing when the length does not fit, a field is not a whole number, or a part
// is out of range (hours 0-23, minutes and seconds 0-59).
std::optional<long long> ParseGridTimeEntry(std::string_view text);

// Writes a valid entry into the row's Time cell (an invalid one leaves it as it
// was, without a message), then, in every case, recomputes the totals and saves
// the table. False with the error text only when the save failed.
bool StringGridSsApply(ResultsTable& table, int row, std::string_view text,
                       const std::string& dataFolder, std::string& error);

// PanelSStmDblClick: acts only after a finished stage (GpsConnected, SsPhase 0,
// SsTime > 0). Gives the keypad preset, "%d%.2d.%d" under an hour, else
// "%d%.2d%.2d.%d", or nothing when the panel does not act. Takes FixLock.
std::optional<std::string> PanelSStmPreset(RallyState& s);

// Applies the closed dialog's text as HHMMSS.S: a new SsTime (seconds rounded
// half up to a tenth on the typed digits, so 130.45 is 1:30.5; minutes and
// seconds unbounded), SsFinTime from the start,
// under the "jrc" rules the TC start and due time when they followed the old
// finish, SsAve, and the last row with a Time in the table, which is then
// totalled and saved. A text that does not read as a number, or has more
// whole digits than a clock (18), is refused and changes nothing. Returns whether the entry was
// applied; `error` is set when the table could not be saved. Takes FixLock for the state.
bool PanelSStmApply(RallyState& s, ResultsTable& table, std::string_view text,
                    const std::string& dataFolder, std::string& error);

}  // namespace ordax
