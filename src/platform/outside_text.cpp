/*
 * Finds control bytes in text and writes them as escapes. Both sides rest on IsControl, so the
 * bytes that cause a refusal are exactly the ones ShownText escapes.
 */
#include "platform/outside_text.h"

#include <cstdio>

namespace ordax {

namespace {

bool IsControl(char c) {
  // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass as below 0x20
  // without the cast.
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

}  // namespace

bool HoldsControlByte(std::string_view text) {
  for (const char c : text) {
    if (IsControl(c)) return true;
  }
  return false;
}

bool UsablePathText(std::string_view path) {
  return !path.empty() && !HoldsControlByte(path);
}

std::string ShownText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (!IsControl(c)) {
      out.push_back(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x",
                    static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += hex;
    }
  }
  return out;
}

}  // namespace ordax
