/*
 * Converts the results table to and from comma-separated lines, for the fixed file in the data
 * folder and for exports to a chosen path. Writing goes through ResultsTableLines and QuoteCell,
 * reading through SplitResultsLine and ReadResultsTable. The quoting and the splitting are a pair:
 * what one puts in quotes is what the other would otherwise cut at or drop.
 */
#include "results/results_table_file.h"

#include "files/text_file.h"

namespace ordax {

namespace {

bool IsBlankOrControl(char c) {
  // The cast matters where char is signed: the bytes of Japanese text would be negative there and
  // pass as control characters.
  return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

std::string QuoteCell(std::string_view cell) {
  bool quote = false;
  for (const char c : cell) {
    if (static_cast<unsigned char>(c) <= 32 || c == '"' || c == ',') {
      quote = true;
      break;
    }
  }
  // An empty cell needs no quotes, since the commas around it keep its place.
  if (!quote) return std::string(cell);
  std::string out = "\"";
  for (const char c : cell) {
    // The cell a "b" is written as "a ""b""", and SplitResultsLine turns each doubled quote back
    // into one.
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::vector<std::string> ResultsTableLines(const ResultsTable& table) {
  std::vector<std::string> lines;
  const int rows = table.RowsInUse();
  // Runs up to and including `rows`, because row 0 with the headings is written too: 3 rows in use
  // give 4 lines.
  for (int row = 0; row <= rows; ++row) {
    std::string line;
    for (int c = 0; c < ResultsTable::kColumns; ++c) {
      if (c > 0) line.push_back(',');
      line += QuoteCell(table.Cell(c, row));
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> SplitResultsLine(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n && IsBlankOrControl(line[i])) ++i;
  while (i < n) {
    std::string field;
    if (line[i] == '"') {
      ++i;
      while (i < n) {
        if (line[i] == '"') {
          // A doubled quote is text and the field goes on; a single one closes it. A field whose
          // closing quote is absent runs to the end of the line.
          if (i + 1 < n && line[i + 1] == '"') {
            field.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field.push_back(line[i++]);
      }
    } else {
      const std::size_t start = i;
      while (i < n && line[i] != ',' && static_cast<unsigned char>(line[i]) > 32) ++i;
      field.assign(line.substr(start, i - start));
    }
    fields.push_back(std::move(field));
    while (i < n && IsBlankOrControl(line[i])) ++i;
    // The comma is optional here, so a blank alone also parts two unquoted fields: a b gives two.
    if (i < n && line[i] == ',') {
      // The outer loop ends with the line, so the empty field after a last comma has to be added
      // here: "1,2," gives three fields.
      if (i + 1 == n) fields.emplace_back();
      ++i;
      while (i < n && IsBlankOrControl(line[i])) ++i;
    }
  }
  return fields;
}

void ReadResultsTable(const std::vector<std::string>& lines, ResultsTable& table) {
  // The line's position fixes the row, so a blank line leaves its row empty and RowsInUse stops
  // there.
  for (std::size_t k = 1; k < lines.size() && k < ResultsTable::kRows; ++k) {
    const int row = static_cast<int>(k);
    for (int c = 0; c < ResultsTable::kColumns; ++c) table.SetCell(c, row, {});
    const std::vector<std::string> fields = SplitResultsLine(lines[k]);
    for (std::size_t c = 0; c < fields.size() && c < ResultsTable::kColumns; ++c) {
      // An empty "No." would end the rows in use and an empty Time the totals; the blank prevents
      // both, and QuoteCell keeps it through the next save.
      table.SetCell(static_cast<int>(c), row, fields[c].empty() ? " " : fields[c]);
    }
  }
}

ReadResult LoadResultsTable(const std::string& dataFolder, ResultsTable& table,
                            std::string& error) {
  std::vector<std::string> lines;
  const ReadResult r = ReadTextLines(dataFolder + std::string(kResultsFileName), lines, error);
  // After a missing file or a failed read the table keeps what it held.
  if (r == ReadResult::Ok) ReadResultsTable(lines, table);
  return r;
}

bool SaveResultsTable(const std::string& dataFolder, const ResultsTable& table,
                      std::string& error) {
  if (dataFolder.empty()) return true;
  return WriteTextLines(dataFolder + std::string(kResultsFileName), ResultsTableLines(table),
                        error);
}

std::string WithCsvExtension(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  // Only a dot in the last path part counts: "run.1.txt" becomes "run.1.csv", while "a.b/run"
  // becomes "a.b/run.csv".
  if (dot != std::string::npos && dot >= nameStart) return path.substr(0, dot) + ".csv";
  return path + ".csv";
}

bool ExportResultsCsv(const std::string& path, const ResultsTable& table, std::string& error) {
  return WriteTextLines(path, ResultsTableLines(table), error);
}

}  // namespace ordax
