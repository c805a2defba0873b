#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/state_fields.h"
#include "platform/clock.h"

namespace ordax {

struct ReplayOptions {
  std::optional<Integer> Bias;  // minutes, UTC = local + bias
  // No bias given or set: the PC clock's time zone gives it, following its
  // changes of offset across the receiver's dates as the car does.
  bool FollowZone = false;
  std::optional<Timestamp> Date;  // local date, time of day zero
  int LatencyMs = 0;
  std::string ActionsFile;  // empty: no actions
  std::vector<const StateField*> Trace;
  std::string NmeaFile;
  std::string DataFolder;  // empty: no data files are read or written
  bool Csv = false;        // the CSV switch, with a data folder
  bool Tick = false;       // the display tick every 50 ms of the simulated clock
  bool Panels = false;     // with Tick: the controls it writes, at "show" and at the end
  std::string MapPng;      // empty: no map image at the end
  bool Summary = false;    // a summary for a person at the end, instead of the state
  bool State = false;      // with Summary: the state and log after it all the same
};

// Whether this build can draw the map into a PNG (it needs Qt).
constexpr bool kReplayHasMapPng =
#ifdef ORDAX_REPLAY_MAP_PNG
    true;
#else
    false;
#endif

enum class ParseOutcome { Run, Help, Error };

// Parses the command line after the program name. On Error, `error` says what
// is wrong; nothing else is checked here (files are read later).
ParseOutcome ParseReplayArgs(std::span<const std::string_view> args, ReplayOptions& out,
                             std::string& error);

// Fills the bias and the date that were not given: the bias from
// `utcOffsetSetting` (ORDAX_UTC_OFFSET, may be null), else from the PC clock's
// time zone on the date, which it then follows; the date from the PC clock.
// False with `error` set when the setting does not read.
bool ResolveDefaults(ReplayOptions& options, Clock& pcClock, const char* utcOffsetSetting,
                     std::string& error);

std::string_view ReplayUsage();

}  // namespace ordax
