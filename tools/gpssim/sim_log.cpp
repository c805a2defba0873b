/*
 * Writes events to a text file, each as one line that is flushed at once so a reader can follow a
 * running simulator; until Open succeeds, Write does nothing.
 */
#include "sim_log.h"

namespace ordax::gpssim {

SimLog::~SimLog() {
  if (file_) std::fclose(file_);
}

bool SimLog::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void SimLog::Write(int64_t ms, std::string_view event, std::string_view text) {
  if (!file_) return;
  std::string line = std::to_string(ms);
  line.push_back(' ');
  line.append(event);
  if (!text.empty()) line.push_back(' ');
  // A frame's own line end would otherwise split the event over two lines.
  for (char c : text) {
    if (c == '\r') {
      line.append("\\r");
    } else if (c == '\n') {
      line.append("\\n");
    } else {
      line.push_back(c);
    }
  }
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

}  // namespace ordax::gpssim
