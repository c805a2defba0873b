#include "files/log_file.h"

#include "files/file_stamp.h"
#include "files/text_file.h"

namespace ordax {

std::string LogFileName(Timestamp now) {
  return "log" + FileTimeStamp(now) + ".txt";
}

bool SaveLogFile(const EventLog& log, const std::string& dataFolder, Clock& clock,
                 std::string& error) {
  const std::vector<std::string> lines = log.Lines();
  if (lines.empty()) return true;
  return WriteTextLines(dataFolder + LogFileName(clock.Now()), lines, error);
}

}  // namespace ordax
