#pragma once

#include <cstdint>
#include <string_view>

namespace ordax {

// XOR of every byte of `text`: the NMEA checksum of the text between "$" and "*".
uint8_t NmeaXor(std::string_view text);

}  // namespace ordax
