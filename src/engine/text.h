#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/format_string.h"
#include "engine/types.h"

namespace ordax {

// Reads text in plain decimal notation: an optional sign, then digits with at
// most one "." among them, whatever the locale; blanks around are allowed. That
// is what receivers and our own files write. Returns false and leaves `out`
// untouched for anything else (empty text, exponents, "inf", "nan", hex) and
// for a value too large for an Extended.
bool ReadDecimal(std::string_view text, Extended& out);

// ReadDecimal's value, or 0 for text it does not take.
Extended ReadNumber(std::string_view text);

// Reads a whole number (optional sign and digits, blanks around). Returns false
// and leaves `out` untouched when the text is not one or does not fit.
bool ReadInteger(std::string_view text, long long& out);

// Cuts a line at every occurrence of `delim`. Empty fields are kept; the text
// after the last delimiter is always the last field. Views point into the line.
// Up to kMaxFields fields are stored; Count() is the true number of fields.
class FieldSplit {
 public:
  static constexpr std::size_t kMaxFields = 48;

  FieldSplit(std::string_view line, char delim = ',');
  std::size_t Count() const { return count_; }
  // Found in the same pass over the line, for a sentence's checksum and byte
  // check: the XOR of every byte of the line, and whether each of them is
  // printable ASCII (0x20 to 0x7E).
  uint8_t Xor() const { return xor_; }
  bool Printable() const { return printable_; }
  // Field i, or empty text when i is past the stored fields.
  std::string_view operator[](std::size_t i) const {
    return i < stored_ && i < kMaxFields
               ? std::string_view(base_ + spans_[i].Start, spans_[i].Length)
               : std::string_view();
  }

 private:
  // Offsets rather than views, left uninitialised past stored_: the split runs
  // for every sentence and must not pay for clearing 48 slots.
  struct Span {
    uint32_t Start;
    uint32_t Length;
  };
  const char* base_;
  Span spans_[kMaxFields];
  std::size_t stored_ = 0;
  std::size_t count_ = 0;
  uint8_t xor_ = 0;
  bool printable_ = true;
};

// printf-style "%.Nf" with "." as the decimal point regardless of locale;
// from kLongestFixed on, "%.Ne" ("1.000e+4900"), so that a damaged value never
// makes thousands of digits. Writes into buf (NUL-terminated) and returns the
// number of characters.
constexpr Extended kLongestFixed = 1e21L;
std::size_t FormatFixed(char* buf, std::size_t size, Extended value, int decimals);
std::string FixedString(Extended value, int decimals);

// The formatter behind Format, for a format string known only at run time:
// nothing checks that one before, so a debug build aborts with a line naming
// the format when it does not fit the arguments, and a release build skips
// what does not fit.
void AppendFormatArgs(std::string& out, std::string_view fmt, std::span<const FmtArg> args);

// A small printf for log lines and file records: %d, %.Nd, %.Nf, %s and %%,
// always with "." as the decimal point; %.*d and %.*f take the precision from
// an integer argument. %d takes an integer, %f a floating-point number and %s
// text, one argument each and no more: the format string is checked against
// the argument types when the call compiles (engine/format_string.h).
template <class... Args>
void AppendFormat(std::string& out, FormatString<std::type_identity_t<Args>...> fmt,
                  const Args&... args) {
  const std::array<FmtArg, sizeof...(Args)> list{ToFmtArg(args)...};
  AppendFormatArgs(out, fmt.Text(), list);
}

template <class... Args>
std::string Format(FormatString<std::type_identity_t<Args>...> fmt, const Args&... args) {
  std::string out;
  AppendFormat<Args...>(out, fmt, args...);
  return out;
}

// Truncates toward zero into a 64-bit integer; values that are not finite or
// do not fit give 0 (garbage input must never be undefined behaviour).
long long TruncToInt(Extended v);
// Rounds to the nearest integer, halves to the even neighbour.
long long RoundHalfEven(Extended v);

}  // namespace ordax
