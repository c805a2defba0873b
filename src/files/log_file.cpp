/*
 * Copies the event log's lines and stores them as a text file named after the minute of saving.
 */
#include "files/log_file.h"

#include "files/text_file.h"
#include "files/time_named_file.h"

namespace ordax {

std::string LogFileName(Timestamp now) {
  return "log" + FileTimeStamp(now) + ".txt";
}

bool SaveLogFile(const EventLog& log, const std::string& dataFolder, Clock& clock,
                 std::string& error, std::string* name) {
  // Cleared before anything can return, so an empty log and a failed write both leave the name
  // empty.
  if (name != nullptr) name->clear();
  const std::vector<std::string> lines = log.Lines();
  if (lines.empty()) return true;
  std::string used;
  if (!WriteTimeNamedFile(dataFolder, &LogFileName, clock.Now(), EncodeTextLines(lines), used,
                          error)) {
    return false;
  }
  if (name != nullptr) *name = used;
  return true;
}

}  // namespace ordax
