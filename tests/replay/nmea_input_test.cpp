/*
 * Tests the two readers that cut a byte stream into lines, and ReadRawLines, which reads a file's
 * lines. Both readers pull blocks from a source, a callback that returns the number of bytes
 * written, 0 at the end and a negative number on failure. The tests supply sources that cut the
 * data at awkward places or fail midway, then call Next until it reports the end or a failure.
 * LineReader reports a line that is too long, while SentenceReader drops it without a result of
 * its own.
 */
#include "replay/nmea_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "replay_test_util.h"

namespace ordax {
namespace {

constexpr std::size_t kMax = LineReader::kMaxLine;

// A source that hands out `text` in pieces of at most `piece` bytes, so lines
// and line ends fall across the reader's blocks.
LineReader::Source Pieces(std::string text, std::size_t piece) {
  // The lambda owns the text and its position, so it has to be mutable. Once all is handed out, n
  // is 0, which the reader takes as the end.
  return [text = std::move(text), piece, at = std::size_t{0}](char* buf, std::size_t size) mutable {
    const std::size_t n = std::min({piece, size, text.size() - at});
    std::memcpy(buf, text.data() + at, n);
    at += n;
    return static_cast<std::ptrdiff_t>(n);
  };
}

// Every result up to the end, a line as its text and a dropped one as "<long>".
std::vector<std::string> ReadAll(LineReader& reader) {
  // Each view is copied into a string before Next is called again. The continue statements go on
  // with the outer loop, not the switch.
  std::vector<std::string> got;
  for (;;) {
    std::string_view line;
    switch (reader.Next(line)) {
      case LineReader::Result::Line:
        got.emplace_back(line);
        continue;
      case LineReader::Result::TooLong:
        got.emplace_back("<long>");
        continue;
      case LineReader::Result::End:
        return got;
      case LineReader::Result::Failed:
        got.emplace_back("<failed>");
        return got;
    }
  }
}

// The carriage return before a line feed does not count towards the limit: kMax characters plus
// "\r\n" still pass, one more character gives "<long>". Just one is removed, so "x\r\r\n" leaves
// "x\r". Text after the last line feed is a line too, but a final line feed does not start
// another.
TEST(LineReader, CutsAtLfDropsOneCrAndDropsLinesLongerThanTheReceiveBuffer) {
  const std::string longest(kMax, 'a');
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\n\nc", {"a", "b", "", "c"}},
      {"x\r", {"x"}},
      {"x\r\r\n", {"x\r"}},
      {"\n", {""}},
      {longest + "\r\n" + longest + "\n", {longest, longest}},
      {longest + "b\n$GPRMC\r\n", {"<long>", "$GPRMC"}},
      {longest + "b\r\nc", {"<long>", "c"}},
      {"c\n" + std::string(5 * LineReader::kBlockSize, 'z') + "\r\nd\r\n", {"c", "<long>", "d"}},
      {std::string(3 * kMax, 'z'), {"<long>"}},
  };
  for (const Case& c : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{4093}, c.text.size() + 1}) {
      // Handing out the large texts byte by byte is left to the smaller cases, to keep the run
      // short.
      if (piece == 1 && c.text.size() > 100000) continue;
      LineReader reader(Pieces(c.text, piece));
      const std::vector<std::string> got = ReadAll(reader);
      EXPECT_EQ(got, c.lines) << "pieces of " << piece << ", text of " << c.text.size();
    }
  }
}

TEST(LineReader, EndlessLineIsReportedOnceThenSkippedAndNumbersCountIt) {
  // 64 MB of 'z' in one line, then one more line.
  const std::size_t zBytes = 64 * 1024 * 1024;
  std::size_t given = 0;
  bool tailGiven = false;
  LineReader reader([&](char* buf, std::size_t size) -> std::ptrdiff_t {
    if (given < zBytes) {
      const std::size_t n = std::min(size, zBytes - given);
      std::memset(buf, 'z', n);
      given += n;
      return static_cast<std::ptrdiff_t>(n);
    }
    if (tailGiven) return 0;
    tailGiven = true;
    std::memcpy(buf, "\n$GPGGA\n", 8);
    return 8;
  });
  std::string_view line;
  ASSERT_EQ(reader.Next(line), LineReader::Result::TooLong);
  EXPECT_EQ(reader.LineNumber(), 1u);
  // The reader may not collect the whole line before it reports: of the 64 MB, it may have asked
  // for no more than the limit and two blocks by now.
  EXPECT_LE(given, kMax + 2 * LineReader::kBlockSize) << "reported as soon as it is too long";
  // This call has to skip the remaining bytes up to the line feed. The dropped line keeps its
  // number, so this one is 2.
  ASSERT_EQ(reader.Next(line), LineReader::Result::Line);
  EXPECT_EQ(line, "$GPGGA");
  EXPECT_EQ(reader.LineNumber(), 2u);
  EXPECT_EQ(reader.Next(line), LineReader::Result::End);
  EXPECT_EQ(given, zBytes);
}

// The unfinished "b" is lost when the source fails, whereas at a normal end it would be given as
// the last line.
TEST(LineReader, SourceFailureEndsTheLines) {
  int calls = 0;
  LineReader reader([&](char* buf, std::size_t) -> std::ptrdiff_t {
    if (calls++ > 0) return -1;
    std::memcpy(buf, "a\nb", 3);
    return 3;
  });
  EXPECT_EQ(ReadAll(reader), (std::vector<std::string>{"a", "<failed>"}));
}

// Every line the reader gives, up to the end.
std::vector<std::string> ReadAll(SentenceReader& reader) {
  std::vector<std::string> got;
  for (;;) {
    std::string_view line;
    switch (reader.Next(line)) {
      case SentenceReader::Result::Line:
        got.emplace_back(line);
        continue;
      case SentenceReader::Result::End:
        return got;
      case SentenceReader::Result::Failed:
        got.emplace_back("<failed>");
        return got;
    }
  }
}

// Here the carriage return ends a line, and a "$" starts afresh: "$A,1$B,2" gives only "$B,2". A
// sentence closed by a line feed alone is dropped and counted in LfOnlySentences; "x\n" is not
// counted, as it has no "$". Text without an end is dropped too, unlike in LineReader. After an
// overlong sentence, the reader skips to the next carriage return, past a line feed, and gives no
// empty line for it.
TEST(SentenceReader, CutsAsTheReceivePathCutsTheReceiversBytes) {
  const std::string longest = "$" + std::string(kMax - 1, 'a');
  struct Case {
    std::string text;
    std::vector<std::string> lines;
    std::size_t lfOnly;
  } cases[] = {
      {"", {}, 0},
      {"$A\r\n$B\r", {"$A", "$B"}, 0},
      {"$A\r\r\n", {"$A", ""}, 0},
      {"$A\n$B\r\n", {"$B"}, 1},
      {"$A\n$B\n", {}, 2},
      {"x\n\n$A\r\n", {"$A"}, 0},
      {"junk$A\r\n", {"$A"}, 0},
      {"# c\r\n$A\r\n", {"# c", "$A"}, 0},
      {"# $A\r\n", {"$A"}, 0},
      {"$A,1$B,2\r\n", {"$B,2"}, 0},
      {"$A", {}, 0},
      {longest + "\r\n" + longest + "\r", {longest, longest}, 0},
      {longest + "b\r\n$C\r\n", {"$C"}, 0},
      {longest + "b\n\r\n$C\r\n", {"$C"}, 0},
      {std::string(5 * SentenceReader::kBlockSize, 'z') + "\r$D\r\n", {"$D"}, 0},
  };
  for (const Case& c : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{4093}, c.text.size() + 1}) {
      if (piece == 1 && c.text.size() > 100000) continue;
      SentenceReader reader(Pieces(c.text, piece));
      EXPECT_EQ(ReadAll(reader), c.lines) << "pieces of " << piece << ": " << c.text.substr(0, 20);
      EXPECT_EQ(reader.LfOnlySentences(), c.lfOnly) << c.text.substr(0, 20);
    }
  }
}

TEST(SentenceReader, SourceFailureEndsTheLines) {
  int calls = 0;
  SentenceReader reader([&](char* buf, std::size_t) -> std::ptrdiff_t {
    if (calls++ > 0) return -1;
    std::memcpy(buf, "$a\r$b", 6);
    return 6;
  });
  EXPECT_EQ(ReadAll(reader), (std::vector<std::string>{"$a", "<failed>"}));
}

TEST(ReadRawLines, NamesTheLineThatIsTooLong) {
  const std::string path =
      testing::WriteTemp("long_line.txt", {"10:00:00 mark", std::string(kMax + 1, 'x')});
  std::vector<std::string> lines = {"kept"};
  std::string error;
  EXPECT_FALSE(ReadRawLines(path, lines, error));
  EXPECT_EQ(error, path + ":2: longer than 32768 characters");
  EXPECT_EQ(lines, std::vector<std::string>{"kept"});
}

}  // namespace
}  // namespace ordax
