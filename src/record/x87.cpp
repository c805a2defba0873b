/*
 * Converts numbers to and from the little-endian byte layouts of the record files, including the
 * 10-byte x87 extended format. The extended value is taken apart and rebuilt arithmetically
 * instead of copied from memory, so the result does not depend on how the host lays out long
 * double. Byte order is handled by shifts for the same reason.
 */
#include "record/x87.h"

#include <bit>
#include <cmath>
#include <limits>

namespace ordax {

static_assert(std::numeric_limits<double>::is_iec559, "files store IEEE 754 doubles");

namespace {

constexpr int kBias = 16383;
constexpr unsigned kMaxExponent = 0x7FFF;
// The x87 format stores the leading 1 of a normal number explicitly, as the top bit of the
// significand.
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr Extended kTwo63 = 9223372036854775808.0L;

// Bytes 0 to 7 hold the significand, byte 8 the low exponent bits, and byte 9 the upper seven with
// the sign on top.
void Store(uint64_t significand, unsigned exponent, bool negative, unsigned char* out) {
  PutUint64Le(significand, out);
  out[8] = static_cast<unsigned char>(exponent & 0xFF);
  out[9] = static_cast<unsigned char>(((exponent >> 8) & 0x7F) | (negative ? 0x80 : 0));
}

}  // namespace

void EncodeX87(Extended value, unsigned char* out) {
  const bool negative = std::signbit(value);
  // Every NaN is written as the same quiet NaN; its sign is kept but its payload is not.
  if (std::isnan(value))
    return Store(kIntegerBit | (kIntegerBit >> 1), kMaxExponent, negative, out);
  if (std::isinf(value)) return Store(kIntegerBit, kMaxExponent, negative, out);
  // Zero has no leading 1 to normalise, so it is written directly; signbit has already caught a
  // negative zero.
  if (value == 0) return Store(0, 0, negative, out);

  const Extended magnitude = std::fabs(value);
  int e = 0;
  const Extended fraction = std::frexp(magnitude, &e);  // magnitude = fraction * 2^e, [0.5, 1)
  // frexp gives a fraction in [0.5, 1) but the format counts from [1, 2), hence e - 1. For 1.0, e
  // is 1, the exponent 16383 and the significand 2^63.
  int exponent = e - 1 + kBias;
  if (exponent >= static_cast<int>(kMaxExponent)) {
    return Store(kIntegerBit, kMaxExponent, negative, out);  // only where long double is wider
  }
  if (exponent <= 0) {
    // Subnormal: significand * 2^(1 - bias - 63), no integer bit. A value that
    // rounds up to 2^63 is the smallest normal number, exponent 1.
    const Extended scaled = std::nearbyint(std::ldexp(magnitude, kBias - 1 + 63));
    const auto significand = static_cast<uint64_t>(scaled);
    return Store(significand, significand >= kIntegerBit ? 1 : 0, negative, out);
  }
  // Exact where long double has 64 significand bits; elsewhere rounded to them.
  Extended scaled = std::nearbyint(std::ldexp(fraction, 64));
  // Rounding up reached 2^64, which does not fit 64 bits: halve it to 2^63 and raise the exponent,
  // which may in turn overflow to infinity.
  if (scaled >= 2 * kTwo63) {
    scaled = kTwo63;
    if (++exponent >= static_cast<int>(kMaxExponent)) {
      return Store(kIntegerBit, kMaxExponent, negative, out);
    }
  }
  Store(static_cast<uint64_t>(scaled), static_cast<unsigned>(exponent), negative, out);
}

Extended DecodeX87(const unsigned char* in) {
  const uint64_t significand = GetUint64Le(in);
  const unsigned exponent = (static_cast<unsigned>(in[9] & 0x7F) << 8) | in[8];
  const bool negative = (in[9] & 0x80) != 0;
  Extended v = 0;
  if (exponent == kMaxExponent) {
    // The shift drops the integer bit, so only the fraction bits decide between infinity and NaN.
    v = (significand << 1) == 0 ? std::numeric_limits<Extended>::infinity()
                                : std::numeric_limits<Extended>::quiet_NaN();
  } else {
    // Exponent 0 holds subnormals, scaled as exponent 1 without the integer bit.
    const int e = (exponent == 0 ? 1 : static_cast<int>(exponent)) - kBias - 63;
    // The significand is a whole number, hence the extra 63 in e: for 1.0 this is 2^63 * 2^-63.
    v = std::ldexp(static_cast<Extended>(significand), e);
  }
  return negative ? -v : v;
}

void PutUint64Le(uint64_t v, unsigned char* out) {
  for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint64_t GetUint64Le(const unsigned char* in) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | in[i];
  return v;
}

void PutDoubleLe(double v, unsigned char* out) {
  PutUint64Le(std::bit_cast<uint64_t>(v), out);
}

double GetDoubleLe(const unsigned char* in) {
  return std::bit_cast<double>(GetUint64Le(in));
}

void PutInt32Le(int32_t v, unsigned char* out) {
  // Shifted as unsigned, so negative values give their two's complement bytes: -2 becomes FE FF FF
  // FF.
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(u >> (8 * i));
}

int32_t GetInt32Le(const unsigned char* in) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | in[i];
  return static_cast<int32_t>(u);
}

}  // namespace ordax
