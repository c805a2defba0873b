/*
 * Checks the text layer in both directions: lines are held as UTF-8 in memory, written as CP932
 * with CRLF, and read from either encoding. Reading reports Ok, Missing or Failed, so callers can
 * tell an absent file from an unreadable one.
 */
#include "files/text_file.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "support/file_test_support.h"

namespace ordax {
namespace {

TEST(TextFile, LinesEndAtCrLfCrOrLf) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"\r\n", {""}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r\n\r\nc", {"a", "b", "", "c"}},
      {"a\n\rb", {"a", "", "b"}},
  };
  // CR followed by LF is one line end, but LF followed by CR is two, which is why the last case
  // has an empty line in the middle.
  for (const Case& c : cases) EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.text;
}

TEST(TextFile, WritesCp932WithCrLfAndReadsItBackAsUtf8) {
  test::ScratchFolder dir;
  const std::vector<std::string> lines = {"テスト", "abc,1.5", "", "ｶﾅ①"};
  std::string error;
  ASSERT_TRUE(WriteTextLines(dir / "t.txt", lines, error)) << error;
  // Full-width characters and the circled digit take two bytes, half-width katakana one.
  EXPECT_EQ(test::ReadBytes(dir / "t.txt"),
            "\x83\x65\x83\x58\x83\x67\r\nabc,1.5\r\n\r\n\xB6\xC5\x87\x40\r\n");
  std::vector<std::string> back;
  ASSERT_EQ(ReadTextLines(dir / "t.txt", back, error), ReadResult::Ok);
  EXPECT_EQ(back, lines);
}

TEST(TextFile, ValidUtf8IsReadAsUtf8AndItsByteOrderMarkDropped) {
  test::ScratchFolder dir;
  test::WriteBytes(dir / "u.txt",
                   "\xEF\xBB\xBF"
                   "35.1,136.2,名古屋\r\n");
  std::vector<std::string> lines;
  std::string error;
  ASSERT_EQ(ReadTextLines(dir / "u.txt", lines, error), ReadResult::Ok);
  EXPECT_EQ(lines, std::vector<std::string>{"35.1,136.2,名古屋"});
}

TEST(TextFile, CharactersOutsideTheCodePageDoNotLoseTheRest) {
  // The emoji's four UTF-8 bytes become a single question mark, not four.
  EXPECT_EQ(Utf8ToCp932("a😀b日"), "a?b\x93\xFA");
  // The literal is split because b is a hex digit and would otherwise join the \xFF escape.
  EXPECT_EQ(Utf8ToCp932("a\xFF"
                        "b"),
            "a?b");
  // 0xA0 is no character of CP932.
  const std::string back = Cp932ToUtf8("x\xA0y\x93\xFA");
  EXPECT_EQ(back, "x\xEF\xBF\xBDy日");
}

TEST(TextFile, MissingFileIsNotAnError) {
  test::ScratchFolder dir;
  // Old contents must be cleared even when there is nothing to read.
  std::vector<std::string> lines{"stale"};
  std::string error;
  EXPECT_EQ(ReadTextLines(dir / "none.txt", lines, error), ReadResult::Missing);
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(ReadTextLines(dir.Path(), lines, error), ReadResult::Failed);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace ordax
