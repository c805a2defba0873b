#pragma once

#include <string>

#include "platform/clock.h"
#include "record/event_log.h"

namespace ordax {

// "log" + "yyyymmddhhnn" of now + ".txt".
std::string LogFileName(Timestamp now);

// Writes every line of the log, newest entry first, into the data folder under
// the time now (WriteTimeNamedFile: another run's log of that minute is kept);
// nothing when the log is empty. The log is not cleared. `name`, when given,
// gets the name written (empty when nothing was).
bool SaveLogFile(const EventLog& log, const std::string& dataFolder, Clock& clock,
                 std::string& error, std::string* name = nullptr);

}  // namespace ordax
