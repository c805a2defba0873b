#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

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
};

// printf-style "%.Nf" with "." as the decimal point regardless of locale.
// Writes into buf (NUL-terminated) and returns the number of characters.
std::size_t FormatFixed(char* buf, std::size_t size, Extended value, int decimals);
std::string FixedString(Extended value, int decimals);

// A small printf for log lines and file records: %d, %.Nd, %.Nf, %s and %%,
// always with "." as the decimal point. Arguments are numbers or text.
struct FmtArg {
  enum class Kind { Int, Real, Text };
  FmtArg(int v) : kind(Kind::Int), i(v) {}
  FmtArg(long v) : kind(Kind::Int), i(v) {}
  FmtArg(long long v) : kind(Kind::Int), i(v) {}
  FmtArg(unsigned v) : kind(Kind::Int), i(v) {}
  FmtArg(unsigned short v) : kind(Kind::Int), i(v) {}
  FmtArg(double v) : kind(Kind::Real), r(v) {}
  FmtArg(long double v) : kind(Kind::Real), r(v) {}
  FmtArg(std::string_view v) : kind(Kind::Text), t(v) {}
  FmtArg(const char* v) : kind(Kind::Text), t(v) {}
  FmtArg(const std::string& v) : kind(Kind::Text), t(v) {}
  Kind kind;
  long long i = 0;
  long double r = 0;
  std::string_view t;
};
void AppendFormat(std::string& out, std::string_view fmt, std::initializer_list<FmtArg> args);
std::string Format(std::string_view fmt, std::initializer_list<FmtArg> args);

// Truncates toward zero into a 64-bit integer; values that are not finite or
// do not fit give 0 (garbage input must never be undefined behaviour).
long long TruncToInt(Extended v);
// Rounds to the nearest integer, halves to the even neighbour.
long long RoundHalfEven(Extended v);

}  // namespace ordax
