/*
 * Feeds bytes one at a time to a LineAssembler and checks which lines come out: where a line
 * starts and ends, and what becomes of one that outgrows the buffer. Lines does the feeding and
 * collects the results. Each test or table case starts with a fresh assembler, so a half-gathered
 * line cannot leak from one into the next.
 */
#include "engine/line_assembler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ordax {
namespace {

std::vector<std::string> Lines(LineAssembler& a, const std::string& bytes) {
  std::vector<std::string> out;
  for (char c : bytes) {
    if (const auto line = a.Feed(c)) out.emplace_back(*line);
  }
  return out;
}

TEST(LineAssembler, CutsTheStreamAtDollarAndCr) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // In the junk case the \x01 escape ends before the j, which is no hex digit; a letter from a to
  // f there would be read as part of the escape.
  const Case cases[] = {
      {"CR LF and CR alone end a line alike",
       "$GPA*00\r\n$GPB*00\r$GPC\r",
       {"$GPA*00", "$GPB*00", "$GPC"}},
      {"bytes before the first $ are dropped", "xx\x01junk$GPA\r\n", {"$GPA"}},
      {"LF alone never ends a line; the next $ drops it", "$GPA\n$GPB\n$GPC\r", {"$GPC"}},
      {"a $ inside a line starts it again", "$GPA,1$GPB,2\r", {"$GPB,2"}},
  };
  for (const Case& c : cases) {
    LineAssembler a;
    EXPECT_EQ(Lines(a, c.bytes), c.lines) << c.name;
  }
}

TEST(LineAssembler, LineOfExactlyTheBufferSizeIsKept) {
  LineAssembler a;
  const std::string full = "$" + std::string(LineAssembler::kRxLineSize - 1, 'x');
  // The CR takes no room in the buffer: the $ and the kRxLineSize - 1 fillers already use the
  // whole size.
  const auto lines = Lines(a, full + "\r");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), LineAssembler::kRxLineSize);
}

TEST(LineAssembler, OverlongLineIsDroppedWholeAndAssemblyRestartsAtDollar) {
  LineAssembler a;
  // One byte too many, then more text, a CR and stray bytes: none of it is a line,
  // and nothing is gathered until the next "$".
  const std::string tooLong = "$GP" + std::string(LineAssembler::kRxLineSize - 2, 'x');
  const auto lines = Lines(a, tooLong + "tail\r\nstray\r$GPRMC,1\r\n");
  EXPECT_EQ(lines, std::vector<std::string>{"$GPRMC,1"});
  EXPECT_LE(a.RxLen, LineAssembler::kRxLineSize);
  EXPECT_FALSE(a.Skipping());
}

}  // namespace
}  // namespace ordax
