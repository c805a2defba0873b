#pragma once

// EXPECT_NEAR for long double (the engine's Extended). GoogleTest's own takes
// doubles, so it would round both values before comparing them.

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>

namespace ordax::test {

inline ::testing::AssertionResult ExtendedNear(const char* aText, const char* bText,
                                               const char* tolText, long double a, long double b,
                                               long double tol) {
  const long double diff = std::fabs(a - b);
  if (a == b || diff <= tol) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << std::setprecision(21) << "The difference between " << aText << " and " << bText << " is "
      << diff << ", which exceeds " << tolText << ", where\n"
      << aText << " evaluates to " << a << ",\n"
      << bText << " evaluates to " << b << ", and\n"
      << tolText << " evaluates to " << tol << ".";
  return ::testing::AssertionFailure() << out.str();
}

}  // namespace ordax::test

#define EXPECT_EXT_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::ordax::test::ExtendedNear, a, b, tol)
#define ASSERT_EXT_NEAR(a, b, tol) ASSERT_PRED_FORMAT3(::ordax::test::ExtendedNear, a, b, tol)
