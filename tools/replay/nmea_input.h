#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/line_assembler.h"
#include "platform/file_system.h"

namespace ordax {

// Cuts a byte stream into lines, each without its LF or CR LF end, as they come
// in: it holds one block of input and one line whatever the input's length, so
// a pipe or a device reads as well as a file. The bytes stay as they are, as the
// receive thread would see them. A line longer than the receive path's line
// buffer is dropped, as the car drops it.
class LineReader {
 public:
  static constexpr std::size_t kMaxLine = LineAssembler::kRxLineSize;
  static constexpr std::size_t kBlockSize = 65536;

  // Fills `buf` with up to `size` bytes: the number read, 0 at the end of the
  // input, -1 on failure.
  using Source = std::function<std::ptrdiff_t(char* buf, std::size_t size)>;

  enum class Result {
    Line,     // `line` holds the next line, valid until the next call
    TooLong,  // a line longer than kMaxLine; the next call skips the rest of it
    End,      // no more lines
    Failed,   // the source failed
  };

  explicit LineReader(Source source);
  Result Next(std::string_view& line);
  // The number of the line last returned (Line or TooLong), from 1.
  std::size_t LineNumber() const { return lineNumber_; }

 private:
  Result Finish(std::string_view& line);

  Source source_;
  std::vector<char> block_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  bool skipping_ = false;  // inside a line already reported TooLong
  std::string line_;
  std::size_t lineNumber_ = 0;
};

// Cuts the NMEA input into lines exactly as the car's receive path cuts the
// receiver's bytes, with the same LineAssembler: "$" starts a line (whatever
// was gathered before is dropped), CR ends it, LF is ignored, and a line longer
// than the line buffer is dropped whole. A log whose lines end CR CR LF, or
// that the receiver cut short, so gives the figures the car gave; one whose
// lines end in LF alone gives none, as it would give none in the car. Holds
// one block of input whatever its length, so a pipe or a device reads as well
// as a file.
class SentenceReader {
 public:
  static constexpr std::size_t kBlockSize = LineReader::kBlockSize;

  using Source = LineReader::Source;

  enum class Result {
    Line,    // `line` holds the next line, valid until the next call
    End,     // no more lines; a last line without its CR is not one
    Failed,  // the source failed
  };

  explicit SentenceReader(Source source);
  Result Next(std::string_view& line);
  // Sentences that ended in LF without a CR: the car completes none of them.
  std::size_t LfOnlySentences() const { return lfOnly_; }

 private:
  Source source_;
  std::vector<char> block_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  LineAssembler assembler_;
  char last_ = '\0';  // the byte before the one being fed
  std::size_t lfOnly_ = 0;
};

// Opens an input file of the replay. False with "path: cannot open: reason"
// or "path: reason" when it cannot be read.
bool OpenInput(FileReader& file, const std::string& path, std::string& error);

// Reads a whole file's lines. Returns false with a message naming the file
// when it cannot be read or holds a line longer than LineReader::kMaxLine.
bool ReadRawLines(const std::string& path, std::vector<std::string>& lines, std::string& error);

}  // namespace ordax
