/*
 * Turns a command body into the bytes for the wire; its first two bytes choose the binary or the
 * text frame.
 */
#include "gps/command_frame.h"

#include "engine/nmea_checksum.h"

namespace ordax {

void AppendHexByte(std::string& out, uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out.push_back(kDigits[value >> 4]);
  out.push_back(kDigits[value & 0x0F]);
}

bool IsUbxBody(std::string_view body) {
  return body.size() >= 2 && static_cast<uint8_t>(body[0]) == 0xB5 &&
         static_cast<uint8_t>(body[1]) == 0x62;
}

std::string FrameCommand(std::string_view body) {
  std::string frame;
  if (IsUbxBody(body)) {
    // 8-bit Fletcher over class, id, length and payload: everything after the sync.
    uint8_t a = 0;
    uint8_t b = 0;
    // Starts past the sync: 0A 04 00 00 after it gives a = 0E and b = 34.
    for (std::size_t k = 2; k < body.size(); ++k) {
      a = static_cast<uint8_t>(a + static_cast<uint8_t>(body[k]));
      b = static_cast<uint8_t>(b + a);
    }
    frame.reserve(body.size() + 2);
    frame.append(body);
    frame.push_back(static_cast<char>(a));
    frame.push_back(static_cast<char>(b));
    return frame;
  }
  // Six more: "$", "*", two hex digits, CR and LF.
  frame.reserve(body.size() + 6);
  frame.push_back('$');
  frame.append(body);
  frame.push_back('*');
  // Taken over the body alone, without "$" and "*".
  AppendHexByte(frame, NmeaXor(body));
  frame.append("\r\n");
  return frame;
}

}  // namespace ordax
