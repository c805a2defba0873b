#include "engine/text.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ordax {
namespace {

TEST(ReadNumber, PlainDecimalNotationOnly) {
  struct Case {
    const char* text;
    bool taken;
    long double value;
  } cases[] = {
      {"4916.4500", true, 4916.45L},
      {"-12.5", true, -12.5L},
      {"+3", true, 3},
      {" 7.25 ", true, 7.25L},
      {".5", true, 0.5L},
      {"5.", true, 5},
      {"0.0000", true, 0},
      {"-0", true, 0},
      {"123519.200", true, 123519.2L},
      {"9999999999999999999", true, 9999999999999999999.0L},
      {"", false, 0},
      {"  ", false, 0},
      {"abc", false, 0},
      {"1.2.3", false, 0},
      {"12,5", false, 0},
      {"1 2", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"-.", false, 0},
      {"1e3", false, 0},
      {"1E3", false, 0},
      {"12.5e0", false, 0},
      {"1e", false, 0},
      {"A*6E", false, 0},
      {"+-3", false, 0},
      {"--3", false, 0},
      {"-+3", false, 0},
      {"inf", false, 0},
      {"-infinity", false, 0},
      {"nan", false, 0},
      {"N5033", false, 0},
      {"-n12", false, 0},
      {"0x10", false, 0},
      {"12345678901234567890123x", false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadNumber(c.text), c.value) << '"' << c.text << '"';
    long double out = -7;
    EXPECT_EQ(ReadDecimal(c.text, out), c.taken) << '"' << c.text << '"';
    EXPECT_EQ(out, c.taken ? c.value : -7) << '"' << c.text << "\" is left alone unless taken";
  }
}

TEST(ReadNumber, ManyDigitsRoundLikeTheLibrary) {
  EXPECT_EQ(ReadNumber("13611.23456789012345678"), 13611.23456789012345678L);
  EXPECT_EQ(ReadNumber("-13611.23456789012345678"), -13611.23456789012345678L);
  EXPECT_EQ(ReadNumber("+0.000000000000000000000000000001"), 1e-30L);
  // Too large for an Extended: not a value.
  EXPECT_EQ(ReadNumber("1" + std::string(5000, '0')), 0);
}

// Views into buffers that end where the text ends, as a receive buffer or a
// mapped file hands them over: nothing past the view is read (the sanitizer
// build stops at the first byte past it), and digits after it do not count.
TEST(ReadNumber, ReadsNothingPastTheView) {
  struct Case {
    const char* text;
    long double value;
  } cases[] = {
      {"nan", 0},
      {"inf", 0},
      {"N5033", 0},
      {"-n12", 0},
      {"1e5", 0},
      {"4916.4500", 4916.45L},
      {"12345678901234567890123", 12345678901234567890123.0L},
      {"-0.12345678901234567890123", -0.12345678901234567890123L},
  };
  for (const Case& c : cases) {
    const std::size_t n = std::strlen(c.text);
    const auto exact = std::make_unique<char[]>(n);
    std::memcpy(exact.get(), c.text, n);
    EXPECT_EQ(ReadNumber(std::string_view(exact.get(), n)), c.value) << c.text;
  }
  const char raw[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', '2', '3',
                      '4', '5', '6', '7', '8', '9', '0', '1', '2', '3', 'e', '9', '9'};
  EXPECT_EQ(ReadNumber(std::string_view(raw, 23)), 12345678901234567890123.0L);
  EXPECT_EQ(ReadNumber(std::string_view(raw, 20)), 12345678901234567890.0L);
}

TEST(FieldSplit, KeepsEmptyFieldsAndTheTextAfterTheLastComma) {
  FieldSplit f("$GPGGA,,a,,b*7F");
  ASSERT_EQ(f.Count(), 5u);
  EXPECT_EQ(f[0], "$GPGGA");
  EXPECT_EQ(f[1], "");
  EXPECT_EQ(f[2], "a");
  EXPECT_EQ(f[4], "b*7F");
  EXPECT_EQ(f[99], "");
  EXPECT_EQ(FieldSplit("").Count(), 1u);
  EXPECT_EQ(FieldSplit(",").Count(), 2u);
  EXPECT_EQ(FieldSplit(std::string(100, ',')).Count(), 101u);
}

TEST(FieldSplit, CutsAtEveryDelimiterWhereverItFallsAndAtNothingElse) {
  // Lines of every length up to 40 from bytes that are the delimiter or differ
  // from it in one bit (the top one, the lowest one), and zero, 0x80 and 0xFF,
  // against a plain reading.
  uint32_t seed = 12345;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (const char delim : {',', '*'}) {
    const char bytes[] = {
        delim, static_cast<char>(delim ^ 0x80), static_cast<char>(delim ^ 1), '\0', '\x80', '\xFF',
        'A'};
    for (std::size_t length = 0; length <= 40; ++length) {
      for (int round = 0; round < 50; ++round) {
        std::string line(length, ' ');
        for (char& c : line) c = bytes[next() % sizeof bytes];
        std::vector<std::string_view> want;
        std::size_t start = 0;
        for (std::size_t i = 0; i <= line.size(); ++i) {
          if (i == line.size() || line[i] == delim) {
            want.push_back(std::string_view(line).substr(start, i - start));
            start = i + 1;
          }
        }
        const FieldSplit f(line, delim);
        ASSERT_EQ(f.Count(), want.size()) << line;
        for (std::size_t k = 0; k < want.size(); ++k) ASSERT_EQ(f[k], want[k]) << line << " " << k;
      }
    }
  }
}

// The XOR and the byte check ride on the split's pass, eight bytes at a time
// with an overlapping last word: every length, and a bad byte at every place.
TEST(FieldSplit, XorAndPrintableCoverEveryByteOfTheLine) {
  for (std::size_t len = 0; len <= 40; ++len) {
    std::string line;
    for (std::size_t k = 0; k < len; ++k) line.push_back(static_cast<char>(' ' + (k * 7) % 95));
    uint8_t sum = 0;
    for (char c : line) sum = static_cast<uint8_t>(sum ^ static_cast<uint8_t>(c));
    const FieldSplit f(line);
    EXPECT_EQ(f.Xor(), sum) << len;
    EXPECT_TRUE(f.Printable()) << len;
    for (std::size_t at = 0; at < len; ++at) {
      for (const char bad : {'\0', '\x1f', '\x7f', '\x80', '\xff'}) {
        std::string damaged = line;
        damaged[at] = bad;
        EXPECT_FALSE(FieldSplit(damaged).Printable()) << len << " at " << at << " " << int(bad);
      }
      for (const char good : {' ', '~'}) {
        std::string edge = line;
        edge[at] = good;
        EXPECT_TRUE(FieldSplit(edge).Printable()) << len << " at " << at;
      }
    }
  }
}

TEST(Format, PrintfConventionsWithPointWhateverTheLocale) {
  const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(Format("%.2d:%.2d:%.2d.%d", 9, 5, 0, 3), "09:05:00.3");
  EXPECT_EQ(Format("MAP=%.3fkm (%.1fm)", 1.0625L, -2.25L), "MAP=1.062km (-2.2m)");
  EXPECT_EQ(Format("%d:%.2d", 62, 34), "62:34");
  EXPECT_EQ(Format("%s|%%|%.7f", "x y", 35.1234567L), "x y|%|35.1234567");
  EXPECT_EQ(Format("%.2d", -5), "-05");
  EXPECT_EQ(Format("%.*d|%.*f", 3, 7, 2, 0.125), "007|0.12");
  EXPECT_EQ(Format("%s %s", std::string("a"), std::string_view("b")), "a b");
  EXPECT_EQ(Format("100%%"), "100%");
  EXPECT_EQ(FixedString(45.94L, 1), "45.9");
  if (old != nullptr) std::setlocale(LC_NUMERIC, "C");
}

// No figure comes near 1e21; a damaged value may run to 4,933 digits, and
// every line made from it would carry them.
TEST(Format, NumbersOfImpossibleSizeTakeAnExponent) {
  EXPECT_EQ(Format("%.3fkm", 1e4900L), "1.000e+4900km");
  EXPECT_EQ(Format("%.1f", -1.18e4932L), "-1.2e+4932");
  EXPECT_EQ(Format("%.2f", 1e21L), "1.00e+21");
  EXPECT_EQ(Format("%.0f", 5e20L), "500000000000000000000");
  EXPECT_EQ(FixedString(-1e300L, 7), "-1.0000000e+300");
  EXPECT_EQ(Format("%.*f", -1, 0.5L), "0.500000") << "a negative precision, as printf";
  char buf[24];
  EXPECT_EQ(FormatFixed(buf, sizeof buf, 1e4000L, 9), 17u);
  EXPECT_STREQ(buf, "1.000000000e+4000");
}

template <class... Args>
constexpr FormatFault FaultOf(std::string_view fmt) {
  constexpr std::array<FmtArg::Kind, sizeof...(Args)> kinds{FmtKindOf<Args>()...};
  return CheckFormat(fmt, kinds);
}

// A format that does not fit its arguments does not compile: the consteval
// constructor of FormatString runs this check on every call.
static_assert(FormatFits<int, unsigned short, long long, double, const char*, std::string>(
    "%d:%.2d %.3d %.1f %s|%s %%"));
static_assert(FormatFits<int, long double>("%.*f"));
static_assert(FormatFits<>("no conversion, 100%%"));
static_assert(FaultOf<>("%d") == FormatFault::MissingArgument);
static_assert(FaultOf<int>("%d %d") == FormatFault::MissingArgument);
static_assert(FaultOf<int, int>("%d") == FormatFault::ExtraArgument);
static_assert(FaultOf<int>("text") == FormatFault::ExtraArgument);
static_assert(FaultOf<int>("%s") == FormatFault::WrongArgumentKind);
static_assert(FaultOf<const char*>("%d") == FormatFault::WrongArgumentKind);
static_assert(FaultOf<double>("%d") == FormatFault::WrongArgumentKind);
static_assert(FaultOf<int>("%.2f") == FormatFault::WrongArgumentKind);
static_assert(FaultOf<double, double>("%.*f") == FormatFault::WrongArgumentKind);
static_assert(FaultOf<int>("%x") == FormatFault::UnknownConversion);
static_assert(FaultOf<int>("%5d") == FormatFault::UnknownConversion);
static_assert(FaultOf<>("100%") == FormatFault::IncompleteConversion);
static_assert(FaultOf<int>("%.2") == FormatFault::IncompleteConversion);

// Only a format known at run time reaches the formatter unchecked; a debug build
// stops on a bad one with a line that names it.
TEST(FormatDeathTest, RunTimeFormatThatDoesNotFitAbortsInDebugBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "the run-time format check is compiled into debug builds only";
#else
  const FmtArg number(5LL);
  std::string out;
  EXPECT_DEATH(AppendFormatArgs(out, "%s", {&number, 1}),
               "Format \"%s\" has an argument of the wrong kind for its conversion");
  EXPECT_DEATH(AppendFormatArgs(out, "%d %d", {&number, 1}),
               "Format \"%d %d\" has more conversions than arguments");
  AppendFormatArgs(out, "<%.3d>", {&number, 1});
  EXPECT_EQ(out, "<005>");
#endif
}

TEST(IntegerConversions, GarbageNeverOverflows) {
  EXPECT_EQ(TruncToInt(1e30L), 0);
  EXPECT_EQ(TruncToInt(-2.9L), -2);
  EXPECT_EQ(RoundHalfEven(2.5L), 2);
  EXPECT_EQ(RoundHalfEven(3.5L), 4);
  EXPECT_EQ(RoundHalfEven(2.9999999L), 3);
  EXPECT_EQ(RoundHalfEven(-2.5L), -2);
  EXPECT_EQ(TruncToInt(2.9999999999L), 2);
  EXPECT_EQ(TruncToInt(-0.5L), 0);
  EXPECT_EQ(TruncToInt(-3.0L), -3);
  EXPECT_EQ(TruncToInt(9.3e18L), 0);
}

}  // namespace
}  // namespace ordax

namespace ordax {
namespace {

// The fast fixed-point path must agree with the C library's printf to the last
// digit, ties and signed zeros included.
TEST(FormatFixed, AgreesWithPrintfAcrossMagnitudesAndTies) {
  std::vector<long double> values = {0.0L,
                                     -0.0L,
                                     0.5L,
                                     1.5L,
                                     2.5L,
                                     -2.5L,
                                     0.125L,
                                     0.375L,
                                     1e-12L,
                                     -1e-12L,
                                     0.05L,
                                     0.15L,
                                     35.1234567L,
                                     136.12345675L,
                                     99999.99999995L,
                                     1e11L,
                                     1099511627775.5L,
                                     1099511627776.0L,
                                     1e20L,
                                     -49.2741666666L};
  uint64_t x = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 20000; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    const long double v =
        static_cast<long double>(static_cast<int64_t>(x % 4000000000ull) - 2000000000) /
        (1 << (x % 24));
    values.push_back(v);
    values.push_back(std::nearbyint(v * 1000) / 1000 + 0.0005L);  // near ties at three decimals
  }
  for (const long double v : values) {
    for (int d = 0; d <= 9; ++d) {
      char mine[128];
      char ref[128];
      FormatFixed(mine, sizeof mine, v, d);
      std::snprintf(ref, sizeof ref, "%.*Lf", d, v);
      ASSERT_STREQ(mine, ref) << "decimals " << d;
    }
  }
}

}  // namespace
}  // namespace ordax
