/*
 * Checks that QuotedText gives short, printable text for any bytes, and that the errors
 * ParseActionLine writes for a garbage line keep the same two properties.
 */
#include "replay/quoted_text.h"

#include <gtest/gtest.h>

#include "replay/action_file.h"

namespace ordax {
namespace {

TEST(QuotedText, EscapesControlBytesAndCutsLongText) {
  struct Case {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"", "\"\""},
      {"x", "\"x\""},
      {std::string("a\0b\r\n\t\x7f", 7), "\"a\\x00b\\x0d\\x0a\\x09\\x7f\""},
      {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
      {"\xe3\x81\x82", "\"\xe3\x81\x82\""},
      {std::string(200, 'y'), "\"" + std::string(200, 'y') + "\""},
      {std::string(201, 'y'), "\"" + std::string(200, 'y') + "\"... (201 characters)"},
      // Not cut inside a character: the three bytes of U+3042 across the limit.
      {std::string(199, 'y') + "\xe3\x81\x82",
       "\"" + std::string(199, 'y') + "\"... (202 characters)"},
  };
  for (const Case& c : cases) EXPECT_EQ(QuotedText(c.text), c.quoted);
}

TEST(QuotedText, ActionErrorsQuoteABadLineShortAndPrintable) {
  const std::string garbage = std::string(5000, '\x01') + "\r\x1b[2J";
  // The garbage stands in turn as the action word, a set value, the time and a dir argument.
  for (const std::string& line : {"10:00:00 " + garbage, "10:00:00 set SsPhase=" + garbage,
                                  garbage + " mark", "10:00:00 dir " + garbage}) {
    int64_t ms = 0;
    Action a;
    std::string error;
    ASSERT_FALSE(ParseActionLine(line, ms, a, error));
    // An escaped byte such as \x01 takes four characters, hence the factor 4; the 100 leaves room
    // for the message around the quote.
    EXPECT_LT(error.size(), 4 * kMaxQuoted + 100) << error;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and fail here.
    for (const char c : error) ASSERT_GE(static_cast<unsigned char>(c), 0x20) << error;
  }
}

}  // namespace
}  // namespace ordax
