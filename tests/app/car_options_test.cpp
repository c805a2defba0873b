#include "app/car_options.h"

#include <gtest/gtest.h>

namespace ordax {
namespace {

TEST(CarOptions, GpsdTakesAnOptionalAddress) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    const char* gpsd;
    bool open;
  } cases[] = {
      {{}, true, "", false},
      {{"--gpsd"}, true, "localhost:2947", false},
      {{"--gpsd", "--open"}, true, "localhost:2947", true},
      {{"--gpsd", "127.0.0.1"}, true, "127.0.0.1:2947", false},
      {{"--gpsd", "[::1]:2950", "--open"}, true, "[::1]:2950", true},
      {{"--gpsd=car-pc:3000"}, true, "car-pc:3000", false},
      {{"--gpsd", "host:0"}, false, "", false},
      {{"--gpsd=host:70000"}, false, "", false},
      {{"--gpsd", "two words"}, false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    CarOptions o;
    std::string error;
    ASSERT_EQ(ParseCarArgs(c.args, o, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_EQ(error, "--gpsd wants HOST[:PORT]");
      continue;
    }
    EXPECT_EQ(o.Gpsd, c.gpsd);
    EXPECT_EQ(o.Open, c.open);
  }
}

}  // namespace
}  // namespace ordax
