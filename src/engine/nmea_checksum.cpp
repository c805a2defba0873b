#include "engine/nmea_checksum.h"

#include <cstring>

namespace ordax {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

uint8_t NmeaXor(std::string_view text) {
  // Eight bytes at a time, as the grouping does not change a XOR: every
  // sentence pays for this, so it runs at a few instructions a word.
  uint64_t wide = 0;
  std::size_t k = 0;
  for (; k + 8 <= text.size(); k += 8) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + k, 8);
    wide ^= word;
  }
  wide ^= wide >> 32;
  wide ^= wide >> 16;
  wide ^= wide >> 8;
  auto sum = static_cast<uint8_t>(wide);
  for (; k < text.size(); ++k) sum ^= static_cast<uint8_t>(text[k]);
  return sum;
}

bool HasWrongChecksum(std::string_view line) {
  const std::size_t star = line.rfind('*');
  if (star == std::string_view::npos) return false;
  if (line.size() - star != 3) return true;
  const int high = HexDigit(line[star + 1]);
  const int low = HexDigit(line[star + 2]);
  if (high < 0 || low < 0) return true;
  const std::string_view body = line.substr(1, star - 1);
  return NmeaXor(body) != high * 16 + low;
}

}  // namespace ordax
