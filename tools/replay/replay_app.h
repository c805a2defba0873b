#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "platform/clock.h"

namespace ordax {

// The whole tool: parses the arguments, reads the files, runs the session and
// prints. `pcClock` gives the defaults for the bias and the date. Returns the
// exit status.
int RunReplay(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
              Clock& pcClock);

}  // namespace ordax
