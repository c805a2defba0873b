#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/text.h"

namespace ordax {

// The GNSS talkers whose lines are shown and processed: GPS, multi-GNSS,
// GLONASS, Galileo, BeiDou and QZSS, each under every ID receivers use for it.
// A receiver that tracks more than GPS reports its fixes as "$GNRMC" and
// "$GNGGA", and these count as "$GPRMC" and "$GPGGA" do.
inline bool IsGnssTalker(char a, char b) {
  switch (a) {
    case 'G':
      return b == 'P' || b == 'N' || b == 'L' || b == 'A' || b == 'B' || b == 'Q';
    case 'B':
      return b == 'D';
    case 'Q':
      return b == 'Z';
    default:
      return false;
  }
}

inline bool IsGnssLine(std::string_view line) {
  return line.size() >= 3 && line[0] == '$' && IsGnssTalker(line[1], line[2]);
}

enum class FixSentence { None, Rmc, Gga };

// RMC or GGA of a GNSS talker, by the line's first six characters. The type
// first, in one word: most lines are of other types, and every line comes
// through here.
inline FixSentence FixSentenceOf(std::string_view line) {
  if (line.size() < 6) return FixSentence::None;
  const auto byte = [&line](std::size_t i) { return static_cast<uint32_t>(uint8_t(line[i])); };
  const uint32_t type = byte(3) | byte(4) << 8 | byte(5) << 16;
  constexpr uint32_t kRmc = 'R' | 'M' << 8 | 'C' << 16;
  constexpr uint32_t kGga = 'G' | 'G' << 8 | 'A' << 16;
  if (type != kRmc && type != kGga) return FixSentence::None;
  if (line[0] != '$' || !IsGnssTalker(line[1], line[2])) return FixSentence::None;
  return type == kRmc ? FixSentence::Rmc : FixSentence::Gga;
}

// The line without the blanks some receivers send after the checksum.
inline std::string_view WithoutTrailingBlanks(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return line;
}

// Whether `line` (without trailing blanks), cut into `fields`, is a sentence
// fit to read. It is not, and is dropped whole, when it holds a byte outside
// printable ASCII (a NUL, a flipped top bit, which the XOR checksum may not
// see) or a checksum that does not match its body. The checksum is what
// follows the last "*": two hexadecimal digits of either case, as receivers
// differ in that. A "*" followed by anything else is a damaged checksum and so
// wrong; a line without "*" has none and passes.
inline bool SentenceReads(std::string_view line, const FieldSplit& fields) {
  if (!fields.Printable()) return false;
  const std::size_t n = line.size();
  if (n >= 3 && line[n - 3] == '*') {
    const auto hex = [](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    const int high = hex(line[n - 2]);
    const int low = hex(line[n - 1]);
    if (high < 0 || low < 0) return false;
    // The split's XOR runs over the whole line: "$" and "*hh" are not the
    // body's. A body of nothing but "*hh" is empty.
    auto body = static_cast<uint8_t>(fields.Xor() ^ line[n - 3] ^ line[n - 2] ^ line[n - 1]);
    if (n > 3) body = static_cast<uint8_t>(body ^ line[0]);
    return body == high * 16 + low;
  }
  // A "*" not followed by two digits is a damaged checksum.
  return line.find('*') == std::string_view::npos;
}

// The line without trailing blanks when it is a sentence fit to read.
std::optional<std::string_view> ReadableSentence(std::string_view line);

}  // namespace ordax
