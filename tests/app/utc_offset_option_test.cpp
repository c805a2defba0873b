/*
 * Runs a table of command lines through ParseCarArgs, each with fresh options, and checks the
 * verdict, then the parsed bias or the presence of an error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/car_options.h"

namespace ordax {
namespace {

TEST(CarOptions, UtcOffsetGivesTheBiasOrAUsageError) {
  struct Case {
    std::vector<std::string> args;
    // Minutes with the sign turned round: -03:30 is -(3*60+30), so 210. An absent option stays
    // nullopt, distinct from the 0 of +00:00.
    std::optional<int> bias;
    bool ok;
  };
  const Case cases[] = {
      {{}, std::nullopt, true},
      {{"--utc-offset", "+02:00"}, -120, true},
      {{"--utc-offset=-03:30"}, 210, true},
      {{"--utc-offset", "+00:00", "--open"}, 0, true},
      {{"--utc-offset"}, std::nullopt, false},
      {{"--utc-offset", "2"}, std::nullopt, false},
      {{"--utc-offset", "+15:00"}, std::nullopt, false},
      {{"--utc-offset", "+02:00;rm"}, std::nullopt, false},
      {{"--utc-offset="}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    CarOptions o;
    std::string error;
    EXPECT_EQ(ParseCarArgs(c.args, o, error), c.ok) << testing::PrintToString(c.args);
    // The bias is compared on success only, so the nullopt in the refused rows is never checked.
    if (c.ok) {
      EXPECT_EQ(o.UtcOffsetBias, c.bias) << testing::PrintToString(c.args);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
}  // namespace ordax
