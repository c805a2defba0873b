#include "files/x87.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace ordax {

static_assert(std::numeric_limits<double>::is_iec559, "files store IEEE 754 doubles");

namespace {

constexpr int kBias = 16383;
constexpr unsigned kMaxExponent = 0x7FFF;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr Extended kTwo63 = 9223372036854775808.0L;

void Store(uint64_t significand, unsigned exponent, bool negative, unsigned char* out) {
  PutUint64Le(significand, out);
  out[8] = static_cast<unsigned char>(exponent & 0xFF);
  out[9] = static_cast<unsigned char>(((exponent >> 8) & 0x7F) | (negative ? 0x80 : 0));
}

// 2^k as a double built from its IEEE bits, for |k| <= 1000: scaling by it is
// exact and costs one multiplication, where ldexp is a library call.
double Pow2(int k) {
  return std::bit_cast<double>(static_cast<uint64_t>(k + 1023) << 52);
}

// Values this far inside the range of double take the fast path.
constexpr Extended kFastMin = 0x1p-900L;
constexpr Extended kFastMax = 0x1p900L;

// floor(log2 m) for m in [kFastMin, kFastMax], read from the nearest double.
int BinaryExponent(Extended m) {
  const double d = static_cast<double>(m);
  int e = static_cast<int>((std::bit_cast<uint64_t>(d) >> 52) & 0x7FF) - 1023;
  if (m < static_cast<Extended>(Pow2(e))) --e;  // rounded up to the next power of two
  return e;
}

// The significand of m * 2^(63 - e) in [2^63, 2^64), exact where long double has
// 64 significand bits and rounded to them where it has more. llrint works in the
// current rounding mode without switching it, unlike a cast; the offset keeps it
// in the signed range. Returns false when the rounding carried to 2^64.
bool Significand(Extended scaled, uint64_t& out) {
  const Extended low = scaled - kTwo63;
  if (low >= kTwo63 - 0.5L) return false;
  if constexpr (std::numeric_limits<Extended>::digits <= 64) {
    // low is a whole number below 2^63: its nearest double and the exact rest
    // convert to integers outside the x87 unit, cheaper still than llrint.
    const double head = static_cast<double>(low);
    const double rest = static_cast<double>(low - static_cast<Extended>(head));
    out = kIntegerBit |
          (static_cast<uint64_t>(head) + static_cast<uint64_t>(static_cast<int64_t>(rest)));
  } else {
    out = kIntegerBit | static_cast<uint64_t>(std::llrint(low));
  }
  return true;
}

// Where long double is the x87 format itself, a value is exactly its nearest
// double plus a small rest that is a double too; the significand then follows
// from the two doubles' IEEE bits with integer arithmetic. Each x87 operation
// costs many cycles, so this keeps a full path file (252000 values) cheap.
// False for values far outside the range of double, which take the general path.
bool EncodeFromDoubles(const Extended& value, unsigned char* out) {
  const double head = static_cast<double>(value);
  const uint64_t bits = std::bit_cast<uint64_t>(head);
  const int e = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  if (e < -900 || e > 900) return false;
  const bool negative = (bits >> 63) != 0;
  double rest = static_cast<double>(value - static_cast<Extended>(head));  // exact
  if (negative) rest = -rest;
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const uint64_t head53 = fraction | (uint64_t{1} << 52);
  if (rest < 0 && fraction == 0) {
    // The head rounded up to a power of two: the value lies one binade lower.
    // 2^64 wraps to 0 here, and the negative rest brings it back below.
    const auto restInt = static_cast<int64_t>(rest * Pow2(64 - e));
    Store((head53 << 12) + static_cast<uint64_t>(restInt), static_cast<unsigned>(e - 1 + kBias),
          negative, out);
  } else {
    const auto restInt = static_cast<int64_t>(rest * Pow2(63 - e));
    Store((head53 << 11) + static_cast<uint64_t>(restInt), static_cast<unsigned>(e + kBias),
          negative, out);
  }
  return true;
}

}  // namespace

void EncodeX87(const Extended& value, unsigned char* out) {
  if constexpr (std::numeric_limits<Extended>::digits == 64) {
    if (EncodeFromDoubles(value, out)) return;
  }
  const Extended magnitude = std::fabs(value);
  if (magnitude >= kFastMin && magnitude <= kFastMax) {
    const bool negative = value < 0;  // zero, whose sign needs signbit, takes the last path
    const int e = BinaryExponent(magnitude);
    uint64_t significand = 0;
    if (!Significand(magnitude * static_cast<Extended>(Pow2(63 - e)), significand)) {
      return Store(kIntegerBit, static_cast<unsigned>(e + 1 + kBias), negative, out);
    }
    return Store(significand, static_cast<unsigned>(e + kBias), negative, out);
  }
  const bool negative = std::signbit(value);
  if (value != value) return Store(kIntegerBit | (kIntegerBit >> 1), kMaxExponent, negative, out);
  if (magnitude > std::numeric_limits<Extended>::max()) {
    return Store(kIntegerBit, kMaxExponent, negative, out);
  }
  if (value == 0) return Store(0, 0, negative, out);

  int e = 0;
  const Extended fraction = std::frexp(magnitude, &e);  // magnitude = fraction * 2^e, [0.5, 1)
  int exponent = e - 1 + kBias;
  if (exponent >= static_cast<int>(kMaxExponent)) {
    return Store(kIntegerBit, kMaxExponent, negative, out);  // only where long double is wider
  }
  if (exponent <= 0) {
    // Subnormal: significand * 2^(1 - bias - 63), no integer bit. A value that
    // rounds up to 2^63 is the smallest normal number, exponent 1.
    const Extended scaled = std::ldexp(magnitude, kBias - 1 + 63);
    if (scaled >= kTwo63 - 0.5L) return Store(kIntegerBit, 1, negative, out);
    return Store(static_cast<uint64_t>(std::llrint(scaled)), 0, negative, out);
  }
  uint64_t significand = 0;
  if (!Significand(std::ldexp(fraction, 64), significand)) {
    if (++exponent >= static_cast<int>(kMaxExponent)) {
      return Store(kIntegerBit, kMaxExponent, negative, out);
    }
    significand = kIntegerBit;
  }
  Store(significand, static_cast<unsigned>(exponent), negative, out);
}

Extended DecodeX87(const unsigned char* in) {
  const uint64_t significand = GetUint64Le(in);
  const unsigned exponent = (static_cast<unsigned>(in[9] & 0x7F) << 8) | in[8];
  const bool negative = (in[9] & 0x80) != 0;
  Extended v = 0;
  if (exponent == kMaxExponent) {
    v = (significand << 1) == 0 ? std::numeric_limits<Extended>::infinity()
                                : std::numeric_limits<Extended>::quiet_NaN();
  } else {
    // Exponent 0 holds subnormals, scaled as exponent 1 without the integer bit.
    const int e = (exponent == 0 ? 1 : static_cast<int>(exponent)) - kBias - 63;
    v = e >= -1000 && e <= 1000
            ? static_cast<Extended>(significand) * static_cast<Extended>(Pow2(e))
            : std::ldexp(static_cast<Extended>(significand), e);
  }
  return negative ? -v : v;
}

// Integers are written and read as bytes; on a little-endian machine that is a
// plain copy of the integer, elsewhere the bytes are swapped into place.
void PutUint64Le(uint64_t v, unsigned char* out) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &v, 8);
  } else {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
  }
}

uint64_t GetUint64Le(const unsigned char* in) {
  uint64_t v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, in, 8);
  } else {
    for (int i = 7; i >= 0; --i) v = (v << 8) | in[i];
  }
  return v;
}

void PutDoubleLe(double v, unsigned char* out) {
  PutUint64Le(std::bit_cast<uint64_t>(v), out);
}

double GetDoubleLe(const unsigned char* in) {
  return std::bit_cast<double>(GetUint64Le(in));
}

void PutInt32Le(int32_t v, unsigned char* out) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(u >> (8 * i));
}

int32_t GetInt32Le(const unsigned char* in) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | in[i];
  return static_cast<int32_t>(u);
}

}  // namespace ordax
