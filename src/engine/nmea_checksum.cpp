#include "engine/nmea_checksum.h"

#include <cstring>

namespace ordax {

uint8_t NmeaXor(std::string_view text) {
  // Eight bytes at a time, as the grouping does not change a XOR.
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

}  // namespace ordax
