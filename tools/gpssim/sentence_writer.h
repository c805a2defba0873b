#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "sim_options.h"

namespace ordax::gpssim {

// XOR of the bytes between "$" and "*".
uint8_t Checksum(std::string_view body);

// Puts sentence bodies on the wire as the receiver would, or as the chosen fault
// mode spoils them: a wrong checksum, lower-case hex digits, LF without CR, random
// bytes between lines, a line longer than the tripmaster's line buffer.
class SentenceWriter {
 public:
  static constexpr std::size_t kLongLineBytes = 40000;

  SentenceWriter(const SimOptions& options, uint32_t seed);

  // "$" body "*" checksum and the line end, with the noise that goes before it.
  std::string Frame(std::string_view body);
  // A "$GPTXT" line of kLongLineBytes without CR until its end.
  std::string LongLine();

 private:
  std::string Noise();

  const SimOptions& options_;
  std::mt19937 rng_;
};

}  // namespace ordax::gpssim
