/*
 * Makes text from bad input fit to print inside an error message.
 */
#include "replay/quoted_text.h"

namespace ordax {

std::string QuotedText(std::string_view text) {
  std::size_t shown = text.size();
  if (shown > kMaxQuoted) {
    shown = kMaxQuoted;
    // Not in the middle of a UTF-8 sequence.
    while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
  }
  std::string out = "\"";
  for (const char c : text.substr(0, shown)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      // High digit first: a CR, 0x0D, comes out as \x0d.
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    } else {
      if (c == '"' || c == '\\') out.push_back('\\');
      out.push_back(c);
    }
  }
  out.push_back('"');
  // The count is of the whole text in bytes: 250 plain letters show 200, then "... (250
  // characters)".
  if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " characters)";
  return out;
}

}  // namespace ordax
