// The command line of ordax-car, read before anything else: its own options,
// gpsd's address among them, Qt's left to Qt, and what is refused.
#include "app/car_options.h"

#include <gtest/gtest.h>

namespace ordax {
namespace {

TEST(CarOptions, OwnOptionsAreReadAndQtsPassUnread) {
  struct Case {
    std::vector<std::string> args;
    // Both spellings, "--port X" and "--port=X", add to the list in the order given, so the second
    // row expects two entries.
    std::vector<std::string> ports;
    // The index counts from 0 in the order the --page error names the pages: Stg is 0, Log is 3,
    // and 2, expected when no --page is given, is GPS.
    int page;
    bool open, help;
  } cases[] = {
      {{}, {}, 2, false, false},
      {{"--port", "/dev/pts/3", "--port=/dev/ttyUSB0", "--open"},
       {"/dev/pts/3", "/dev/ttyUSB0"},
       2,
       true,
       false},
      {{"-platform", "offscreen", "--page", "Stg"}, {}, 0, false, false},
      {{"--style=fusion", "-reverse", "--display", ":1", "--page", "Log"}, {}, 3, false, false},
      {{"-qmljsdebugger=port:1234", "-h"}, {}, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // Fresh for each row, so ports or flags from one command line can't leak into the next.
    CarOptions o;
    std::string error;
    ASSERT_TRUE(ParseCarArgs(c.args, o, error)) << error;
    EXPECT_EQ(o.Ports, c.ports);
    EXPECT_EQ(o.StartPage, c.page);
    EXPECT_EQ(o.Open, c.open);
    EXPECT_EQ(o.Help, c.help);
  }
}

// The whole message is compared, so rewording one in the parser means changing its row here.
TEST(CarOptions, UsageErrorsSayWhat) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--port"}, "--port needs a value"},
      {{"--page", "Map"}, "--page wants Stg, Recc, GPS, Log, Data, Reg or Big"},
      {{"--feed-name", "no-slash"}, "--feed-name wants /NAME"},
      {{"--feed-name", "/a/b"}, "--feed-name wants /NAME"},
      // A Qt option's value is its own: "--open" after -platform is taken by it.
      {{"-platform", "--open", "-x"}, "unknown option -x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    CarOptions o;
    std::string error;
    EXPECT_FALSE(ParseCarArgs(c.args, o, error));
    EXPECT_EQ(error, c.error);
  }
}

// A bare --gpsd must not swallow the option after it: "--gpsd --open" gives localhost:2947 and
// still sets Open. A host alone gets port 2947, and ports 0 and 70000 are refused, being outside 1
// to 65535.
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
    // A refused row checks only the message; its gpsd and open columns are never read.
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
