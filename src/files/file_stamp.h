#pragma once

#include <string>

#include "platform/timestamp.h"

namespace ordax {

// "yyyymmddhhnn" of a local date and time, the stamp of time-named files.
std::string FileTimeStamp(Timestamp now);

}  // namespace ordax
