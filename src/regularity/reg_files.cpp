/*
 * Keeps the average table and the zone results as text files in the data folder. Loading goes from
 * bytes to lines, then to rows checked one after the other, and only then into the caller's table,
 * so a failure on the way leaves that table alone. Saving turns the rows back into lines. A result
 * is added by reading the results file back, appending one line and writing everything again, with
 * the line count giving the zone its number.
 */
#include "regularity/reg_files.h"

#include "engine/text.h"
#include "files/text_file.h"
#include "platform/code_page.h"
#include "regularity/reg_texts.h"

namespace ordax {

namespace {

// 50 rows take under 1 KiB; anything far larger is no table.
constexpr std::size_t kMaxTableBytes = 64 * 1024;
// Thousands of zones; a larger file is not ours to rewrite.
constexpr std::size_t kMaxResultsBytes = 1024 * 1024;

bool IsBlankLine(std::string_view line) {
  for (char c : line) {
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

// Reads a text file of at most `maxBytes` into lines, as ReadTextLines does.
ReadResult ReadSmallTextLines(const std::string& path, std::size_t maxBytes,
                              std::vector<std::string>& lines, std::string& error) {
  lines.clear();
  std::string bytes;
  // Asking for one byte above the limit lets the size check below tell a file of exactly maxBytes,
  // which passes, from a longer one.
  const ReadResult r = ReadWholeFile(path, bytes, error, maxBytes + 1);
  if (r != ReadResult::Ok) return r;
  if (bytes.size() > maxBytes) {
    error = path + ": ファイルが大きすぎます";
    return ReadResult::Failed;
  }
  std::string_view view(bytes);
  // UTF-8 is tried first, and bytes that do not form it are read as code page 932. A byte order
  // mark has to go, or it would stick to the first field and spoil its number.
  if (IsValidUtf8(view)) {
    if (view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
    lines = SplitTextLines(view);
  } else {
    lines = SplitTextLines(Cp932ToUtf8(view));
  }
  return ReadResult::Ok;
}

}  // namespace

bool ParseRegTableLines(const std::vector<std::string>& lines, std::vector<RegRow>& rows,
                        std::size_t& badLine, std::string& reason) {
  rows.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (IsBlankLine(line)) continue;
    const FieldSplit f(line);
    RegRow row;
    if (f.Count() != 2) {
      reason = "「距離,平均速度」の2つの数値ではありません";
    } else {
      reason = AverageTable::ReadRow(rows, f[0], f[1], row);
    }
    if (!reason.empty()) {
      badLine = i + 1;
      rows.clear();
      return false;
    }
    rows.push_back(row);
  }
  return true;
}

std::vector<std::string> RegTableLines(const AverageTable& table) {
  std::vector<std::string> lines;
  lines.reserve(table.Count());
  for (const RegRow& row : table.Rows()) lines.push_back(RegKmText(row) + "," + RegKmhText(row));
  return lines;
}

ReadResult LoadRegTableFile(const std::string& dataFolder, AverageTable& table,
                            std::string& error) {
  const std::string path = dataFolder + std::string(kRegTableFileName);
  std::vector<std::string> lines;
  const ReadResult r = ReadSmallTextLines(path, kMaxTableBytes, lines, error);
  if (r != ReadResult::Ok) return r;
  std::vector<RegRow> rows;
  std::size_t bad = 0;
  std::string reason;
  if (!ParseRegTableLines(lines, rows, bad, reason)) {
    error = Format("%s %d行目: %s。平均速度表は読み込まれませんでした", path,
                   static_cast<long long>(bad), reason);
    return ReadResult::Failed;
  }
  // The result needs no check: ReadRow has already taken each row against the same rows before it.
  table.Assign(rows);
  return ReadResult::Ok;
}

bool SaveRegTableFile(const std::string& dataFolder, const AverageTable& table, std::string& error,
                      bool evenEmpty) {
  if (table.Empty() && !evenEmpty) return true;
  return WriteTextLines(dataFolder + std::string(kRegTableFileName), RegTableLines(table), error);
}

std::string RegResultLine(int number, const RegResult& r) {
  std::string line = Format("%d,", number);
  AppendDayClock(line, r.StartTenths);
  line += ',';
  AppendZoneClock(line, r.TimeTenths);
  line += ',';
  AppendZoneClock(line, r.IdealTenths);
  line += ',';
  AppendSignedTenths(line, r.DiffTenths);
  AppendFormat(line, ",%.2f", r.Km);
  return line;
}

bool AppendRegResult(const std::string& dataFolder, const RegResult& r, int& number,
                     std::string& error) {
  const std::string path = dataFolder + std::string(kRegResultsFileName);
  std::vector<std::string> lines;
  const ReadResult read = ReadSmallTextLines(path, kMaxResultsBytes, lines, error);
  // Only Failed stops here; with no file yet, lines stays empty and the heading below begins it.
  if (read == ReadResult::Failed) return false;
  while (!lines.empty() && IsBlankLine(lines.back())) lines.pop_back();
  if (lines.empty()) lines.emplace_back(kRegResultsHeading);
  // The heading takes one line, so the count before the push is the new number: a heading and two
  // rows give 3. It is set before the write, so it may have changed even when false is returned.
  number = static_cast<int>(lines.size());
  lines.push_back(RegResultLine(number, r));
  return WriteTextLines(path, lines, error);
}

}  // namespace ordax
