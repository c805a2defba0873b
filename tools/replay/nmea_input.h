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

// Opens an input file of the replay. False with "path: cannot open: reason"
// or "path: reason" when it cannot be read.
bool OpenInput(FileReader& file, const std::string& path, std::string& error);

// Reads a whole file's lines. Returns false with a message naming the file
// when it cannot be read or holds a line longer than LineReader::kMaxLine.
bool ReadRawLines(const std::string& path, std::vector<std::string>& lines, std::string& error);

}  // namespace ordax
