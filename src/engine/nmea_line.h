#pragma once

#include <optional>
#include <string_view>

namespace ordax {

// The GNSS talkers whose lines are shown and processed: GPS, multi-GNSS,
// GLONASS, Galileo, BeiDou and QZSS, each under every ID receivers use for it.
// A receiver that tracks more than GPS reports its fixes as "$GNRMC" and
// "$GNGGA", and these count as "$GPRMC" and "$GPGGA" do.
bool IsGnssLine(std::string_view line);

enum class FixSentence { None, Rmc, Gga };

// RMC or GGA of a GNSS talker, by the line's first six characters.
FixSentence FixSentenceOf(std::string_view line);

// The line as a sentence fit to read, without the blanks some receivers send
// after the checksum; nothing when the line is to be dropped whole: a byte
// outside printable ASCII (a NUL, a flipped top bit, which the XOR checksum
// may not see) or a checksum that does not match.
std::optional<std::string_view> ReadableSentence(std::string_view line);

}  // namespace ordax
