#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ordax {

// Appends `value` as two upper-case hexadecimal digits.
void AppendHexByte(std::string& out, uint8_t value);

// True when `body` is a binary UBX message (sync bytes 0xB5 0x62) rather than
// the text of an NMEA-style command.
bool IsUbxBody(std::string_view body);

// The bytes put on the wire for one command body: "$" body "*" checksum CR LF for
// NMEA, or the UBX message followed by its two Fletcher checksum bytes.
std::string FrameCommand(std::string_view body);

}  // namespace ordax
