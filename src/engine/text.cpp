#include "engine/text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ordax {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

// Exact powers of ten in extended precision up to 1e27.
constexpr long double kPow10[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                  1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L,
                                  1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

}  // namespace

namespace {

// More than 19 digits, already checked to be plain decimal: the library rounds
// them correctly, given a NUL-terminated copy, since its long double reader may
// look at the byte past the end it is given.
[[gnu::noinline]] bool ReadLongDecimal(bool negative, const char* body, const char* end,
                                       Extended& out) {
  std::string copy;
  copy.reserve(static_cast<std::size_t>(end - body) + 2);
  if (negative) copy.push_back('-');
  copy.append(body, end);
  long double v = 0;
  const auto res =
      std::from_chars(copy.data(), copy.data() + copy.size(), v, std::chars_format::fixed);
  if (res.ec != std::errc() || res.ptr != copy.data() + copy.size() || !std::isfinite(v)) {
    return false;
  }
  out = v;
  return true;
}

// Inlined into both readers: ReadNumber runs for every number of every sentence.
[[gnu::always_inline]] inline bool ParseDecimal(std::string_view text, Extended& out) {
  const char* p = text.data();
  const char* e = p + text.size();
  if (p == e) return false;
  // Fields come without blanks; test for them only when the ends are not digits.
  if (static_cast<unsigned>(*p - '0') > 9) {
    while (p < e && IsBlank(*p)) ++p;
  }
  if (static_cast<unsigned>(e[-1] - '0') > 9) {
    while (e > p && IsBlank(e[-1])) --e;
  }
  if (p == e) return false;
  const char* q = p;
  const bool negative = *q == '-';
  if (*q == '-' || *q == '+') ++q;
  const char* const body = q;
  // The digits before and after the point in two tight loops: every field of
  // every sentence comes through here.
  uint64_t mantissa = 0;  // wraps past 19 digits, used only up to them
  const auto readDigits = [&q, e, &mantissa] {
    const char* const from = q;
    for (unsigned d; q < e && (d = static_cast<unsigned>(*q - '0')) <= 9; ++q) {
      mantissa = mantissa * 10 + d;
    }
    return q - from;
  };
  std::ptrdiff_t digits = readDigits();
  std::ptrdiff_t fracDigits = 0;
  if (q < e && *q == '.') {
    ++q;
    fracDigits = readDigits();
    digits += fracDigits;
  }
  // Plain decimal notation only: a letter, an exponent or a second point makes
  // the text no number.
  if (q != e) return false;
  if (digits == 0) return false;
  if (digits > 19) return ReadLongDecimal(negative, body, e, out);
  // Up to 19 digits, which covers every NMEA field: one division by an exact
  // power of ten rounds correctly.
  long double v = static_cast<long double>(mantissa);
  if (fracDigits > 0) v /= kPow10[fracDigits];
  out = negative ? -v : v;
  return true;
}

}  // namespace

bool ReadDecimal(std::string_view text, Extended& out) {
  return ParseDecimal(text, out);
}

Extended ReadNumber(std::string_view text) {
  Extended v = 0;
  return ParseDecimal(text, v) ? v : 0;
}

bool ReadInteger(std::string_view text, long long& out) {
  std::string_view t = TrimBlanks(text);
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  if (t.empty() || t[0] == '+') return false;
  long long v = 0;
  const auto res = std::from_chars(t.data(), t.data() + t.size(), v, 10);
  if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return false;
  out = v;
  return true;
}

FieldSplit::FieldSplit(std::string_view line, char delim) : base_(line.data()) {
  const char* const begin = line.data();
  const uint32_t size = static_cast<uint32_t>(std::min<std::size_t>(line.size(), UINT32_MAX));
  std::size_t stored = 0;
  std::size_t count = 0;
  uint32_t start = 0;
  const auto cut = [&](uint32_t at) {
    if (stored < kMaxFields) spans_[stored++] = {start, at - start};
    ++count;
    start = at + 1;
  };
  uint32_t i = 0;
  uint64_t sum = 0;
  uint64_t odd = 0;  // top bits: a byte outside printable ASCII
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  if constexpr (std::endian::native == std::endian::little) {
    // Eight bytes at a time: after an XOR with the delimiter in every byte, the
    // delimiters are the zero bytes, and this marks exactly those (no carry
    // crosses a byte) with their top bit, lowest address lowest.
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    const uint64_t pattern = kOnes * static_cast<unsigned char>(delim);
    for (; size - i >= 8; i += 8) {
      uint64_t w;
      std::memcpy(&w, begin + i, sizeof w);
      // Grouping does not change a XOR. A byte below 0x20 wraps to 0xE0 or
      // more when 0x20 is taken off, one of 0x7F reaches 0x80 when 1 is added,
      // one of 0x80 or more has its top bit; the borrows and carries that cross
      // into the next byte start only at such a byte.
      sum ^= w;
      odd |= (w - kOnes * 0x20) | (w + kOnes) | w;
      w ^= pattern;
      for (uint64_t hits = ~(((w & kLow7) + kLow7) | w | kLow7); hits != 0; hits &= hits - 1) {
        cut(i + static_cast<uint32_t>(std::countr_zero(hits)) / 8);
      }
    }
    // The last bytes from a word that overlaps the one before; the XOR takes
    // only their new part, which sits at the top.
    if (i < size && size >= 8) {
      uint64_t w;
      std::memcpy(&w, begin + size - 8, sizeof w);
      sum ^= w >> (8 * (8 - (size - i)));
      odd |= (w - kOnes * 0x20) | (w + kOnes) | w;
    } else {
      for (uint32_t k = i; k < size; ++k) {
        const auto c = static_cast<unsigned char>(begin[k]);
        sum ^= c;
        if (c < 0x20 || c > 0x7E) odd |= kHigh;
      }
    }
    sum ^= sum >> 32;
    sum ^= sum >> 16;
    sum ^= sum >> 8;
  } else {
    for (uint32_t k = 0; k < size; ++k) {
      const auto c = static_cast<unsigned char>(begin[k]);
      sum ^= c;
      if (c < 0x20 || c > 0x7E) odd |= kHigh;
    }
  }
  for (; i < size; ++i) {
    if (begin[i] == delim) cut(i);
  }
  if (stored < kMaxFields) spans_[stored++] = {start, size - start};
  stored_ = stored;
  count_ = count + 1;
  xor_ = static_cast<uint8_t>(sum);
  printable_ = (odd & kHigh) == 0 && size == line.size();
}

namespace {

// Exact "%.Nf" for moderate magnitudes and up to nine decimals: v * 10^N is
// computed exactly from the 64-bit significand in 128-bit integers and rounded
// half to even, as printf rounds the exact binary value. Returns 0 when the value
// is outside the range this covers.
std::size_t FastFixed(char* buf, std::size_t size, Extended value, int decimals) {
  if (decimals < 0 || decimals > 9) return 0;
  const bool negative = std::signbit(value);
  const Extended a = negative ? -value : value;
  if (!(a < 1099511627776.0L)) return 0;  // 2^40
  unsigned __int128 scaled = 0;           // floor(a * 10^N)
  bool roundUp = false;
  if (a != 0) {
    int exp = 0;
    const Extended frac = std::frexp(a, &exp);  // a = frac * 2^exp, frac in [0.5, 1)
    const auto mant = static_cast<uint64_t>(std::ldexp(frac, 64));
    const int shift = 64 - exp;  // a = mant / 2^shift, shift > 24 here
    static constexpr uint64_t kPow10Int[] = {1,      10,      100,      1000,      10000,
                                             100000, 1000000, 10000000, 100000000, 1000000000};
    const unsigned __int128 product = static_cast<unsigned __int128>(mant) * kPow10Int[decimals];
    if (shift >= 127) {
      scaled = 0;  // below 2^-63: rounds to zero at nine decimals or fewer
    } else {
      scaled = product >> shift;
      const unsigned __int128 rest = product - (scaled << shift);
      const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
      roundUp = rest > half || (rest == half && (scaled & 1) != 0);
    }
  }
  if (roundUp) ++scaled;
  // One wide division splits the whole and the decimal digits; the rest is
  // 64-bit work (the whole part is below 2^40, the decimals below 10^9).
  static constexpr uint64_t kScale[] = {1,      10,      100,      1000,      10000,
                                        100000, 1000000, 10000000, 100000000, 1000000000};
  uint64_t whole = static_cast<uint64_t>(scaled / kScale[decimals]);
  uint64_t fraction = static_cast<uint64_t>(scaled % kScale[decimals]);
  char wholeDigits[24];
  int nWhole = 0;
  do {
    wholeDigits[nWhole++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  const std::size_t len = (negative ? 1 : 0) + static_cast<std::size_t>(nWhole) +
                          (decimals > 0 ? 1 + static_cast<std::size_t>(decimals) : 0);
  if (len + 1 > size) return 0;
  char* p = buf;
  if (negative) *p++ = '-';
  while (nWhole > 0) *p++ = wholeDigits[--nWhole];
  if (decimals > 0) {
    *p++ = '.';
    for (int i = decimals - 1; i >= 0; --i) {
      p[i] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    p += decimals;
  }
  *p = '\0';
  return len;
}

}  // namespace

std::size_t FormatFixed(char* buf, std::size_t size, Extended value, int decimals) {
  if (size == 0) return 0;
  if (!std::isfinite(value)) value = 0;
  if (const std::size_t n = FastFixed(buf, size, value, decimals); n > 0) return n;
  // No figure comes near this; only a damaged value does, and an Extended runs
  // to 4,933 digits. Written with an exponent it stays a few characters long,
  // so that no line made from it grows past what a reader can take.
  const auto format =
      std::fabs(value) < kLongestFixed ? std::chars_format::fixed : std::chars_format::scientific;
  const auto res = std::to_chars(buf, buf + size - 1, value, format, decimals);
  if (res.ec != std::errc()) {
    buf[0] = '\0';
    return 0;
  }
  *res.ptr = '\0';
  return static_cast<std::size_t>(res.ptr - buf);
}

std::string FixedString(Extended value, int decimals) {
  std::string out;
  AppendFormat(out, "%.*f", decimals, value);
  return out;
}

namespace {

void AppendFixed(std::string& out, Extended value, int decimals) {
  if (decimals < 0) decimals = 6;  // as printf takes a negative precision
  char buf[96];
  std::size_t n = FormatFixed(buf, sizeof buf, value, decimals);
  if (n > 0 || value == 0) {
    out.append(buf, n);
    return;
  }
  // Only a precision beyond any format of ours gets here.
  std::string big(static_cast<std::size_t>(decimals) + 64, '\0');
  n = FormatFixed(big.data(), big.size(), value, decimals);
  out.append(big.data(), n);
}

void AppendInt(std::string& out, long long v, int minDigits) {
  char buf[32];
  auto res = std::to_chars(
      buf, buf + sizeof buf,
      v < 0 ? -static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v));
  const int len = static_cast<int>(res.ptr - buf);
  if (v < 0) out.push_back('-');
  for (int k = len; k < minDigits; ++k) out.push_back('0');
  out.append(buf, static_cast<std::size_t>(len));
}

}  // namespace

void AppendFormatArgs(std::string& out, std::string_view fmt, std::span<const FmtArg> args) {
#ifndef NDEBUG
  {
    std::vector<FmtArg::Kind> kinds;
    for (const FmtArg& a : args) kinds.push_back(a.kind);
    const FormatFault fault = CheckFormat(fmt, kinds);
    if (fault != FormatFault::None) {
      std::fprintf(stderr, "Format \"%.*s\" %s\n", static_cast<int>(fmt.size()), fmt.data(),
                   FormatFaultText(fault));
      std::abort();
    }
  }
#endif
  const FmtArg* arg = args.data();
  const FmtArg* const last = arg + args.size();
  auto next = [&]() -> const FmtArg* { return arg != last ? arg++ : nullptr; };
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%' || i + 1 >= fmt.size()) {
      // Copy the run of literal text up to the next conversion at once.
      std::size_t end = fmt.find('%', i + 1);
      if (end == std::string_view::npos || end + 1 >= fmt.size()) end = fmt.size();
      out.append(fmt.substr(i, end - i));
      i = end - 1;
      continue;
    }
    ++i;
    if (fmt[i] == '%') {
      out.push_back('%');
      continue;
    }
    int precision = -1;
    if (fmt[i] == '.') {
      ++i;
      if (i < fmt.size() && fmt[i] == '*') {
        const FmtArg* p = next();
        precision = p && p->kind == FmtArg::Kind::Int ? static_cast<int>(p->i) : 0;
        ++i;
      } else {
        precision = 0;
        while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
          precision = precision * 10 + (fmt[i] - '0');
          ++i;
        }
      }
    }
    if (i >= fmt.size()) break;
    const char conv = fmt[i];
    const FmtArg* a = next();
    if (a == nullptr) continue;
    switch (conv) {
      case 'd':
        AppendInt(out, a->kind == FmtArg::Kind::Int ? a->i : TruncToInt(a->r),
                  precision < 0 ? 1 : precision);
        break;
      case 'f':
        AppendFixed(out, a->kind == FmtArg::Kind::Real ? a->r : static_cast<Extended>(a->i),
                    precision < 0 ? 6 : precision);
        break;
      case 's':
        if (a->kind == FmtArg::Kind::Text) out.append(a->t);
        break;
      default:
        break;
    }
  }
}

// llrint rounds in the current mode (to nearest, ties to even) without the x87
// control-word switch of a cast or the environment save of nearbyint, which
// makes it many times cheaper on the hot paths.
long long TruncToInt(Extended v) {
  if (!(v > -9.2e18L && v < 9.2e18L)) return 0;
  long long r = std::llrint(v);
  if (v >= 0 && static_cast<Extended>(r) > v) --r;
  if (v < 0 && static_cast<Extended>(r) < v) ++r;
  return r;
}

long long RoundHalfEven(Extended v) {
  if (!(v > -9.2e18L && v < 9.2e18L)) return 0;
  return std::llrint(v);
}

}  // namespace ordax
