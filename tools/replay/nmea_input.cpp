#include "replay/nmea_input.h"

#include <cerrno>

#include "platform/file_system.h"

namespace ordax {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = next;
  }
  return lines;
}

bool ReadRawLines(const std::string& path, std::vector<std::string>& lines, std::string& error) {
  std::string text;
  switch (ReadWholeFile(path, text, error)) {
    case ReadResult::Ok:
      lines = SplitLines(text);
      return true;
    case ReadResult::Missing:
      error = path + ": cannot open: " + SystemErrorText(ENOENT);
      return false;
    case ReadResult::Failed:
      break;
  }
  return false;
}

}  // namespace ordax
