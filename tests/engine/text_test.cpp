#include "engine/text.h"

#include <gtest/gtest.h>

#include <clocale>

namespace ordax {
namespace {

TEST(ReadNumber, DecimalPointAndNonNumbers) {
  struct Case {
    const char* text;
    long double value;
  } cases[] = {
      {"4916.4500", 4916.45L}, {"-12.5", -12.5L}, {"+3", 3},      {" 7.25 ", 7.25L},
      {"", 0},                 {"abc", 0},        {"1.2.3", 0},   {"12,5", 0},
      {".5", 0.5L},            {"5.", 5},         {"-", 0},       {".", 0},
      {"1e3", 1000},           {"A*6E", 0},       {"0.0000", 0},  {"123519.200", 123519.2L},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(ReadNumber, ManyDigitsRoundLikeTheLibrary) {
  EXPECT_EQ(ReadNumber("13611.23456789012345678"), 13611.23456789012345678L);
  EXPECT_EQ(ReadNumber("0.000000000000000000000000000001"), 1e-30L);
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

TEST(Format, PrintfConventionsWithPointWhateverTheLocale) {
  const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(Format("%.2d:%.2d:%.2d.%d", {9, 5, 0, 3}), "09:05:00.3");
  EXPECT_EQ(Format("MAP=%.3fkm (%.1fm)", {1.0625L, -2.25L}), "MAP=1.062km (-2.2m)");
  EXPECT_EQ(Format("%d:%.2d", {62, 34}), "62:34");
  EXPECT_EQ(Format("%s|%%|%.7f", {"x y", 35.1234567L}), "x y|%|35.1234567");
  EXPECT_EQ(Format("%.2d", {-5}), "-05");
  EXPECT_EQ(FixedString(45.94L, 1), "45.9");
  if (old != nullptr) std::setlocale(LC_NUMERIC, "C");
}

TEST(IntegerConversions, GarbageNeverOverflows) {
  EXPECT_EQ(TruncToInt(1e30L), 0);
  EXPECT_EQ(TruncToInt(-2.9L), -2);
  EXPECT_EQ(RoundHalfEven(2.5L), 2);
  EXPECT_EQ(RoundHalfEven(3.5L), 4);
  EXPECT_EQ(RoundHalfEven(2.9999999L), 3);
}

}  // namespace
}  // namespace ordax
