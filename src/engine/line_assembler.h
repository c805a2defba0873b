#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace ordax {

// Cuts the receiver's byte stream into lines: "$" starts a line (whatever was
// gathered before is dropped), CR completes it, LF is ignored. A line that would
// grow past the buffer is dropped whole, and nothing is gathered again until the
// next "$", so the buffer is never written past its end. Resync does the same
// for a line whose bytes were lost, so that two pieces of different sentences
// are never joined into one.
class LineAssembler {
 public:
  static constexpr std::size_t kRxLineSize = 32768;

  // Takes one byte; returns the completed line (without CR) when `byte` is CR.
  // The view stays valid until the next call.
  std::optional<std::string_view> Feed(char byte) {
    switch (byte) {
      case '\n':
        return std::nullopt;
      case '\r': {
        const std::size_t len = RxLen;
        RxLen = 0;
        if (skipping_) return std::nullopt;
        return std::string_view(RxLine.data(), len);
      }
      case '$':
        RxLine[0] = '$';
        RxLen = 1;
        skipping_ = false;
        return std::nullopt;
      default:
        if (skipping_) return std::nullopt;
        if (RxLen == kRxLineSize) {
          skipping_ = true;
          RxLen = 0;
          return std::nullopt;
        }
        RxLine[RxLen++] = byte;
        return std::nullopt;
    }
  }

  // Drops the line being gathered; assembly starts again at the next "$".
  void Resync() {
    RxLen = 0;
    skipping_ = true;
  }
  // True while bytes are skipped until the next "$".
  bool Skipping() const { return skipping_; }

  std::array<char, kRxLineSize> RxLine{};
  std::size_t RxLen = 0;

 private:
  bool skipping_ = false;
};

}  // namespace ordax
