#pragma once

#include <cstdint>
#include <string_view>

namespace ordax {

// XOR of every byte of `text`: the NMEA checksum of the text between "$" and "*".
uint8_t NmeaXor(std::string_view text);

// True when `line` ("$" body "*" hh) carries a checksum that does not match its
// body. The checksum is what follows the last "*": two hexadecimal digits of
// either case, as receivers differ in that. A "*" followed by anything else is a
// damaged checksum and so wrong; a line without "*" has none and passes.
bool HasWrongChecksum(std::string_view line);

}  // namespace ordax
