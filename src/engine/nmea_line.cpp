#include "engine/nmea_line.h"

#include <cstdint>
#include <cstring>

#include "engine/nmea_checksum.h"

namespace ordax {

namespace {

bool IsGnssTalker(char a, char b) {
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

// True when every byte is printable ASCII (0x20 to 0x7E). Eight bytes at a
// time: each sentence pays for this.
bool AllPrintable(std::string_view text) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  uint64_t bad = 0;
  std::size_t k = 0;
  for (; k + 8 <= text.size(); k += 8) {
    uint64_t w;
    std::memcpy(&w, text.data() + k, sizeof w);
    // A byte below 0x20 borrows into its top bit; one above 0x7E carries into
    // it or has it set. Either flag is exact for the word as a whole.
    bad |= ((w - kOnes * 0x20) & ~w) | ((w + kOnes) | w);
  }
  if ((bad & kHigh) != 0) return false;
  for (; k < text.size(); ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

}  // namespace

bool IsGnssLine(std::string_view line) {
  return line.size() >= 3 && line[0] == '$' && IsGnssTalker(line[1], line[2]);
}

FixSentence FixSentenceOf(std::string_view line) {
  if (line.size() < 6 || !IsGnssLine(line)) return FixSentence::None;
  const std::string_view type = line.substr(3, 3);
  if (type == "RMC") return FixSentence::Rmc;
  if (type == "GGA") return FixSentence::Gga;
  return FixSentence::None;
}

std::optional<std::string_view> ReadableSentence(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  if (!AllPrintable(line) || HasWrongChecksum(line)) return std::nullopt;
  return line;
}

}  // namespace ordax
