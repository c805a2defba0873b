#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ordax {

// Tells a second report of one epoch from the next epoch. A receiver that
// tracks several systems may send one fix under two talkers ("$GPRMC" and then
// "$GNRMC" with the same time field); the first line of an epoch is taken and
// a line of another talker with the same time field is a copy of it. The same
// talker repeating a time is not taken for a copy: a receiver that sends no
// fraction of a second at 5 Hz does that with five different fixes.
class NmeaEpoch {
 public:
  // `line` starts with "$" and the two talker letters; `time` is its time
  // field, a view into it. True for a copy of the last line taken; otherwise
  // this line is now the last taken. Inlined: a call costs as much as the work.
  [[gnu::always_inline]] bool IsCopy(std::string_view line, std::string_view time) {
    const uint16_t talker = line.size() >= 3 ? TalkerOf(line[1], line[2]) : 0;
    const std::size_t n = time.size();
    // Only a line of another talker is compared; the bytes are kept as they
    // come, past the field too, and only the field's own are compared.
    if (talker != talker_ && n != 0 && n == length_ && n <= kKept) {
      uint64_t now[2];
      Keep(line, time, now);
      if (Masked(now, n) == Masked(kept_, n)) return true;
    }
    talker_ = talker;
    length_ = n;
    Keep(line, time, kept_);
    return false;
  }

 private:
  static constexpr std::size_t kKept = 16;  // longer time fields are never a copy

  static uint16_t TalkerOf(char a, char b) {
    return static_cast<uint16_t>(static_cast<unsigned char>(a) << 8 |
                                 static_cast<unsigned char>(b));
  }
  // The 16 bytes from the field's start, from the line itself where it holds
  // them: no copy of a length known only now on every sentence.
  static void Keep(std::string_view line, std::string_view time, uint64_t (&out)[2]) {
    const auto at = static_cast<std::size_t>(time.data() - line.data());
    if (at + kKept <= line.size()) {
      std::memcpy(out, time.data(), kKept);
    } else {
      char bytes[kKept] = {};
      std::memcpy(bytes, time.data(), time.size() < kKept ? time.size() : kKept);
      std::memcpy(out, bytes, kKept);
    }
  }
  struct Words {
    uint64_t Low, High;
    bool operator==(const Words&) const = default;
  };
  static Words Masked(const uint64_t (&w)[2], std::size_t n) {
    const uint64_t low = n >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1;
    const uint64_t high = n <= 8 ? 0 : n >= 16 ? ~uint64_t{0} : (uint64_t{1} << (8 * (n - 8))) - 1;
    return {w[0] & low, w[1] & high};
  }

  uint16_t talker_ = 0;  // none yet
  std::size_t length_ = 0;
  uint64_t kept_[2] = {};
};

}  // namespace ordax
