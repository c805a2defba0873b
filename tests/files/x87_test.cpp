/*
 * Checks the x87 codec against hand-written byte vectors, by round trip, and against the bytes the
 * machine itself stores for an Extended. Encode and Hex serve the tests by turning a value into
 * ten bytes and those into readable text for failure output. The memory comparison holds only
 * where Extended has the x87 layout in memory, low byte first. The last test covers the plain
 * little-endian integer and double helpers.
 */
#include "files/x87.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "support/file_test_support.h"

namespace ordax {
namespace {

using Bytes = std::array<unsigned char, 10>;

Bytes Encode(Extended v) {
  Bytes b{};
  // A byte that EncodeX87 leaves unwritten shows up as AA instead of passing for one of the many
  // expected zeros.
  b.fill(0xAA);
  EncodeX87(v, b.data());
  return b;
}

std::string Hex(const Bytes& b) {
  std::string s;
  char buf[4];
  for (const unsigned char c : b) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    s += buf;
  }
  return s;
}

TEST(X87, KnownByteVectors) {
  // Bytes 0 to 7 hold the significand with its leading 1 stored, bytes 8 and 9 the sign and the
  // exponent biased by 16383. For 86400 = 1.318359375 * 2^16 the exponent is 16399 = 0x400F,
  // stored as 0F 40.
  struct Case {
    Extended value;
    Bytes bytes;
  } cases[] = {
      {1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {-0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      {-2.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
      {86400.0L, {0, 0, 0, 0, 0, 0, 0xC0, 0xA8, 0x0F, 0x40}},
      {0.1L, {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
      {35.1234567L, {0xC7, 0x69, 0xE3, 0xE3, 0x6E, 0x6B, 0x7E, 0x8C, 0x04, 0x40}},
      {-136.1234567L, {0x72, 0xDA, 0xF8, 0xB8, 0xDB, 0x9A, 0x1F, 0x88, 0x06, 0xC0}},
      {std::numeric_limits<Extended>::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(Encode(c.value)), Hex(c.bytes)) << static_cast<double>(c.value);
    const Extended back = DecodeX87(c.bytes.data());
    EXPECT_EQ(back, c.value);
    // -0.0 == 0.0 holds, so only the sign bit tells the two zero rows apart.
    EXPECT_EQ(std::signbit(back), std::signbit(c.value));
  }
}

TEST(X87, RoundTripsAcrossTheRangesTheFilesCarry) {
  const Extended values[] = {
      35.123456789012345L,
      -33.8688197L,
      139.6917064L,
      -179.9999999L,
      8848.86L,
      -430.5L,
      299.99L,
      359.999999L,
      1e-7L,
      12345.678L,
      5025.6L,
      45678.123456789L,
      0.999999999999L,
      1.0L / 3,
      86399.999L,
      std::numeric_limits<Extended>::max(),
      std::numeric_limits<Extended>::min(),
      std::numeric_limits<Extended>::denorm_min(),
      std::numeric_limits<Extended>::min() / 3,
  };
  for (const Extended v : values) {
    for (const Extended signedV : {v, -v}) {
      const Bytes b = Encode(signedV);
      EXPECT_EQ(DecodeX87(b.data()), signedV) << static_cast<double>(signedV);
      // The codec agrees with the machine's own x87 layout, value for value.
      EXPECT_EQ(test::X87At(std::string_view(reinterpret_cast<const char*>(b.data()), 10), 0),
                signedV);
    }
  }
}

// Random significands and exponents, with the edges of each binade and of the
// range of double, against the machine's own x87 bytes.
TEST(X87, MatchesTheMachineLayoutBitForBit) {
  // Xorshift needs a nonzero state, and a fixed seed repeats the same values on each run.
  uint64_t seed = 0x9E3779B97F4A7C15u;
  auto next = [&] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  const uint64_t edges[] = {uint64_t{1} << 63,           ~uint64_t{0},
                            (uint64_t{1} << 63) | 1,     (uint64_t{1} << 63) | 0x7FF,
                            (uint64_t{1} << 63) | 0x400, ~uint64_t{0} << 11};
  for (int i = 0; i < 200000; ++i) {
    // Setting bit 63 keeps the random significand normalised.
    const uint64_t significand = i < 6000 ? edges[i % 6] : next() | (uint64_t{1} << 63);
    const int exponent = static_cast<int>(next() % 2400) - 1200;  // beyond double both ways
    Extended v = std::ldexp(static_cast<Extended>(significand), exponent - 63);
    if (next() & 1) v = -v;
    const Bytes b = Encode(v);
    Bytes native{};
    // Only ten bytes carry the value; any padding after them is left out.
    std::memcpy(native.data(), &v, native.size());
    ASSERT_EQ(std::memcmp(b.data(), native.data(), b.size()), 0)
        << Hex(b) << "vs " << Hex(native) << "of 2^" << exponent;
    ASSERT_EQ(DecodeX87(b.data()), v);
  }
}

TEST(X87, NotANumberStaysNotANumber) {
  const Bytes b = Encode(std::numeric_limits<Extended>::quiet_NaN());
  // The mask drops the sign, which a NaN may carry either way.
  EXPECT_EQ(b[9] & 0x7F, 0x7F);
  EXPECT_EQ(b[8], 0xFF);
  EXPECT_TRUE(std::isnan(DecodeX87(b.data())));
}

TEST(ByteOrder, FieldsAreLittleEndian) {
  unsigned char b[8] = {};
  // -2 is 0xFFFFFFFE, so FE comes first.
  PutInt32Le(-2, b);
  EXPECT_EQ(b[0], 0xFE);
  EXPECT_EQ(b[3], 0xFF);
  EXPECT_EQ(GetInt32Le(b), -2);
  PutDoubleLe(1.0, b);
  EXPECT_EQ(b[7], 0x3F);
  EXPECT_EQ(b[6], 0xF0);
  EXPECT_EQ(GetDoubleLe(b), 1.0);
}

}  // namespace
}  // namespace ordax
