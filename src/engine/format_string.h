#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

namespace ordax {

// The format strings of Format (engine/text.h) and their check against the
// argument types, made when a call compiles.

// One argument of a format, as the formatter takes it.
struct FmtArg {
  enum class Kind { Int, Real, Text };
  constexpr FmtArg(long long v) : kind(Kind::Int), i(v) {}
  constexpr FmtArg(long double v) : kind(Kind::Real), r(v) {}
  constexpr FmtArg(std::string_view v) : kind(Kind::Text), t(v) {}
  Kind kind;
  long long i = 0;
  long double r = 0;
  std::string_view t;
};

enum class FormatFault {
  None,
  MissingArgument,
  ExtraArgument,
  WrongArgumentKind,
  UnknownConversion,
  IncompleteConversion,
};

// What is wrong with `fmt` for arguments of these kinds, in the order they come.
constexpr FormatFault CheckFormat(std::string_view fmt, std::span<const FmtArg::Kind> kinds) {
  std::size_t next = 0;
  auto take = [&](FmtArg::Kind want) {
    if (next >= kinds.size()) return FormatFault::MissingArgument;
    return kinds[next++] == want ? FormatFault::None : FormatFault::WrongArgumentKind;
  };
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') continue;
    if (++i >= fmt.size()) return FormatFault::IncompleteConversion;
    if (fmt[i] == '%') continue;
    if (fmt[i] == '.') {
      ++i;
      if (i < fmt.size() && fmt[i] == '*') {
        if (const FormatFault f = take(FmtArg::Kind::Int); f != FormatFault::None) return f;
        ++i;
      } else {
        while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') ++i;
      }
    }
    if (i >= fmt.size()) return FormatFault::IncompleteConversion;
    FmtArg::Kind want = FmtArg::Kind::Int;
    switch (fmt[i]) {
      case 'd':
        want = FmtArg::Kind::Int;
        break;
      case 'f':
        want = FmtArg::Kind::Real;
        break;
      case 's':
        want = FmtArg::Kind::Text;
        break;
      default:
        return FormatFault::UnknownConversion;
    }
    if (const FormatFault f = take(want); f != FormatFault::None) return f;
  }
  return next == kinds.size() ? FormatFault::None : FormatFault::ExtraArgument;
}

const char* FormatFaultText(FormatFault fault);

// The argument kind a type is formatted as. Integers must fit a long long; bool
// and the character types are refused, as printing them as numbers is never
// what a caller means.
template <class T>
constexpr FmtArg::Kind FmtKindOf() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, char> ||
                std::is_same_v<U, signed char> || std::is_same_v<U, unsigned char> ||
                std::is_same_v<U, wchar_t> || std::is_same_v<U, char8_t> ||
                std::is_same_v<U, char16_t> || std::is_same_v<U, char32_t>) {
    static_assert(!std::is_same_v<U, U>, "Format takes no bool or character arguments");
    return FmtArg::Kind::Int;
  } else if constexpr (std::is_integral_v<U>) {
    static_assert(std::is_signed_v<U> || sizeof(U) < sizeof(long long),
                  "Format integers must fit a long long: cast the argument");
    return FmtArg::Kind::Int;
  } else if constexpr (std::is_floating_point_v<U>) {
    return FmtArg::Kind::Real;
  } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
    return FmtArg::Kind::Text;
  } else {
    static_assert(!std::is_same_v<U, U>, "Format takes integers, floating-point numbers or text");
    return FmtArg::Kind::Text;
  }
}

template <class... Args>
constexpr bool FormatFits(std::string_view fmt) {
  constexpr std::array<FmtArg::Kind, sizeof...(Args)> kinds{FmtKindOf<Args>()...};
  return CheckFormat(fmt, kinds) == FormatFault::None;
}

namespace format_detail {
// Never defined as constexpr: reaching one while a format string is checked at
// compile time stops the build, and its name says why.
void FormatArgumentMissing();
void FormatArgumentLeftOver();
void FormatArgumentOfWrongKind();
void FormatConversionUnknown();
void FormatConversionIncomplete();
}  // namespace format_detail

// A format string whose fit to the argument types Args is proved when it is
// built, which happens at compile time.
template <class... Args>
class FormatString {
 public:
  template <class S>
  requires std::is_convertible_v<const S&, std::string_view>
  consteval FormatString(const S& text) : text_(text) {
    constexpr std::array<FmtArg::Kind, sizeof...(Args)> kinds{FmtKindOf<Args>()...};
    switch (CheckFormat(text_, kinds)) {
      case FormatFault::None:
        break;
      case FormatFault::MissingArgument:
        format_detail::FormatArgumentMissing();
        break;
      case FormatFault::ExtraArgument:
        format_detail::FormatArgumentLeftOver();
        break;
      case FormatFault::WrongArgumentKind:
        format_detail::FormatArgumentOfWrongKind();
        break;
      case FormatFault::UnknownConversion:
        format_detail::FormatConversionUnknown();
        break;
      case FormatFault::IncompleteConversion:
        format_detail::FormatConversionIncomplete();
        break;
    }
  }
  constexpr std::string_view Text() const { return text_; }

 private:
  std::string_view text_;
};

template <class T>
FmtArg ToFmtArg(const T& v) {
  if constexpr (FmtKindOf<T>() == FmtArg::Kind::Int) {
    return FmtArg(static_cast<long long>(v));
  } else if constexpr (FmtKindOf<T>() == FmtArg::Kind::Real) {
    return FmtArg(static_cast<long double>(v));
  } else {
    return FmtArg(std::string_view(v));
  }
}

}  // namespace ordax
