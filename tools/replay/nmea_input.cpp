/*
 * Turns a byte source that delivers blocks into lines for the replay. LineReader splits at LF and
 * numbers what it finds, while SentenceReader feeds single bytes to a LineAssembler and returns a
 * line when that completes one. Both refill their one block once pos_ reaches end_, and ended_
 * keeps them from asking the source again after it has returned 0. ReadRawLines puts OpenInput, a
 * FileReader and a LineReader together to load a whole file.
 */
#include "replay/nmea_input.h"

#include <cerrno>
#include <cstring>

namespace ordax {

LineReader::LineReader(Source source) : source_(std::move(source)), block_(kBlockSize) {
  // Next gathers at most kMaxLine bytes and a CR, so line_ does not reallocate while it grows.
  line_.reserve(kMaxLine + 1);
}

LineReader::Result LineReader::Next(std::string_view& line) {
  line_.clear();
  bool started = false;  // some bytes of this line have been read
  for (;;) {
    if (pos_ == end_) {
      // started tells "a\nb", whose b is still returned, from "a\n", which gives no empty line
      // after a.
      if (ended_) return started ? Finish(line) : Result::End;  // a last line without LF
      const std::ptrdiff_t n = source_(block_.data(), block_.size());
      if (n < 0) return Result::Failed;
      ended_ = n == 0;
      pos_ = 0;
      end_ = static_cast<std::size_t>(n);
      continue;
    }
    const char* from = block_.data() + pos_;
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', end_ - pos_));
    const std::size_t take = lf != nullptr ? static_cast<std::size_t>(lf - from) : end_ - pos_;
    pos_ += take + (lf != nullptr ? 1 : 0);
    if (skipping_) {
      skipping_ = lf == nullptr;
      continue;
    }
    started = true;
    // One byte more than the longest line for the CR before the LF.
    if (line_.size() + take > kMaxLine + 1) {
      ++lineNumber_;
      // An LF found in this block has already been stepped over by pos_, so only a line that runs
      // on past the block leaves a rest to skip.
      skipping_ = lf == nullptr;
      return Result::TooLong;
    }
    line_.append(from, take);
    if (lf != nullptr) return Finish(line);
  }
}

LineReader::Result LineReader::Finish(std::string_view& line) {
  ++lineNumber_;
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  if (line_.size() > kMaxLine) return Result::TooLong;
  line = line_;
  return Result::Line;
}

SentenceReader::SentenceReader(Source source) : source_(std::move(source)), block_(kBlockSize) {}

SentenceReader::Result SentenceReader::Next(std::string_view& line) {
  for (;;) {
    if (pos_ == end_) {
      if (ended_) return Result::End;
      const std::ptrdiff_t n = source_(block_.data(), block_.size());
      if (n < 0) return Result::Failed;
      ended_ = n == 0;
      pos_ = 0;
      end_ = static_cast<std::size_t>(n);
      continue;
    }
    const char byte = block_[pos_++];
    // Tested before Feed, while the assembler still holds the sentence this LF follows.
    if (byte == '\n' && last_ != '\r' && assembler_.RxLen > 0 && assembler_.RxLine[0] == '$' &&
        !assembler_.Skipping()) {
      ++lfOnly_;
    }
    last_ = byte;
    if (const auto done = assembler_.Feed(byte)) {
      line = *done;
      return Result::Line;
    }
  }
}

bool OpenInput(FileReader& file, const std::string& path, std::string& error) {
  switch (file.Open(path, error)) {
    case ReadResult::Ok:
      return true;
    case ReadResult::Missing:
      error = path + ": cannot open: " + SystemErrorText(ENOENT);
      return false;
    case ReadResult::Failed:
      break;
  }
  return false;
}

bool ReadRawLines(const std::string& path, std::vector<std::string>& lines, std::string& error) {
  FileReader file;
  if (!OpenInput(file, path, error)) return false;
  LineReader reader([&](char* buf, std::size_t size) { return file.Read(buf, size, error); });
  // Lines gather here and move to the caller at End, so a failure halfway leaves `lines` as it
  // was.
  std::vector<std::string> read;
  for (;;) {
    std::string_view line;
    switch (reader.Next(line)) {
      case LineReader::Result::Line:
        read.emplace_back(line);
        continue;
      case LineReader::Result::TooLong:
        error = path + ":" + std::to_string(reader.LineNumber()) + ": longer than " +
                std::to_string(LineReader::kMaxLine) + " characters";
        return false;
      case LineReader::Result::End:
        lines = std::move(read);
        return true;
      case LineReader::Result::Failed:
        return false;
    }
  }
}

}  // namespace ordax
