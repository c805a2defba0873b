/*
 * Passes text between disk bytes and UTF-8 lines in memory: reading picks the encoding before
 * cutting lines, and writing joins them before converting to CP932.
 */
#include "files/text_file.h"

#include "platform/code_page.h"
#include "platform/file_replacer.h"

namespace ordax {

std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // Takes the LF of a CR LF pair along, so "a\r\nb" gives no empty line between "a" and "b".
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Keeps a last line without a line end; after "a\n" start equals the size and nothing is added.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

ReadResult ReadTextLines(const std::string& path, std::vector<std::string>& lines,
                         std::string& error) {
  lines.clear();
  std::string bytes;
  const ReadResult r = ReadWholeFile(path, bytes, error);
  if (r != ReadResult::Ok) return r;
  std::string_view view(bytes);
  // The choice covers the whole file: a single invalid sequence makes all of it CP932.
  if (IsValidUtf8(view)) {
    if (view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
    lines = SplitTextLines(view);
  } else {
    lines = SplitTextLines(Cp932ToUtf8(view));
  }
  return ReadResult::Ok;
}

std::string EncodeTextLines(const std::vector<std::string>& lines) {
  std::string text;
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  text.reserve(size);
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return Utf8ToCp932(text);
}

bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines,
                    std::string& error) {
  return ReplaceFile(path, EncodeTextLines(lines), error);
}

}  // namespace ordax
