#pragma once

#include <string>

#include "engine/types.h"

namespace ordax {

// How the Reg page, the log and the results file round a zone's figures: to
// the tenth (or the whole metre), half up on the size of the figure, so that
// +0.25 s shows +0.3 and -0.25 s shows -0.3. Not a number counts 0.
long long TenthsHalfUp(Extended v);
long long WholeHalfUp(Extended v);

// "+1.3", "-0.4"; a figure that rounds to nothing is "0.0", without a sign.
void AppendSignedTenths(std::string& out, long long tenths);
// "+18", "-7", "0".
void AppendSignedWhole(std::string& out, long long whole);
// A span of tenths of a second (0 or more): "m:ss.t" under an hour, else
// "h:mm:ss.t"; rounded once, so 59.96 s is 1:00.0.
void AppendZoneClock(std::string& out, long long tenths);
// A time of day in tenths: "hh:mm:ss.t".
void AppendDayClock(std::string& out, long long tenths);

}  // namespace ordax
