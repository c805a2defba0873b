/*
 * Wraps sentence bodies into complete NMEA lines, applying the fault modes on the way, so callers
 * pass plain bodies. Noise is drawn from the seeded generator at each Frame call, so the same seed
 * and calls give the same bytes.
 */
#include "sentence_writer.h"

namespace ordax::gpssim {

uint8_t Checksum(std::string_view body) {
  uint8_t sum = 0;
  for (char c : body) sum ^= static_cast<uint8_t>(c);
  return sum;
}

SentenceWriter::SentenceWriter(const SimOptions& options, uint32_t seed)
    : options_(options), rng_(seed) {}

std::string SentenceWriter::Noise() {
  std::string noise;
  if (!options_.noise) return noise;
  const int count = std::uniform_int_distribution<int>(0, 24)(rng_);
  std::uniform_int_distribution<int> byte(0, 255);
  // Skipped bytes add nothing, so the loop goes by the length reached, not by the draws made.
  while (static_cast<int>(noise.size()) < count) {
    const int b = byte(rng_);
    // XON and XOFF are flow control on this link, not data: a stray XOFF would
    // stop the tripmaster's output rather than test its framing.
    if (b == 0x11 || b == 0x13) continue;
    noise.push_back(static_cast<char>(b));
  }
  return noise;
}

std::string SentenceWriter::Frame(std::string_view body) {
  uint8_t sum = Checksum(body);
  // Adding one always changes the sum; FF wraps to 00.
  if (options_.badChecksum) sum = static_cast<uint8_t>(sum + 1);
  const char* digits = options_.lowercaseHex ? "0123456789abcdef" : "0123456789ABCDEF";
  std::string out = Noise();
  // Six covers "$", "*", two digits and CR LF.
  out.reserve(out.size() + body.size() + 6);
  out.push_back('$');
  out.append(body);
  out.push_back('*');
  out.push_back(digits[sum >> 4]);
  out.push_back(digits[sum & 0x0F]);
  out.append(options_.lfOnly ? "\n" : "\r\n");
  return out;
}

std::string SentenceWriter::LongLine() {
  std::string body = "GPTXT,01,01,02,";
  body.append(kLongLineBytes, 'X');
  return Frame(body);
}

}  // namespace ordax::gpssim
