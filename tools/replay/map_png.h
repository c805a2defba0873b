#pragma once

#include <string>

#include "display/map_step.h"
#include "session/trip_session.h"

namespace ordax {

// Draws the stage map of `box` from the session's state, as the window would
// draw it now, and writes it to `path` as a PNG, replacing the file whole.
// Runs a headless Qt of its own when none is running. False with
// "path: reason" when the file cannot be written.
bool WriteMapPng(TripSession& session, MapBox box, bool headUp, const std::string& path,
                 std::string& error);

}  // namespace ordax
