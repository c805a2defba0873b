#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "results/results_table.h"

namespace ordax {

constexpr std::string_view kResultsFileName = "ORDAXcarDat.txt";

// A cell as the file holds it: in double quotes, inner quotes doubled, when it
// holds a character of code 32 or less, a quote or a comma; else unchanged.
std::string QuoteCell(std::string_view cell);

// Row 0 and the rows in use, each as its 7 cells joined by commas.
std::vector<std::string> ResultsTableLines(const ResultsTable& table);

// Cuts a file line into fields: blanks and control characters before a field are
// skipped, a quoted field runs to its closing quote ("" is one quote), any other
// field to the next comma or character of code 32 or less, and a comma at the
// very end gives one more, empty field.
std::vector<std::string> SplitResultsLine(std::string_view line);

// Lines 2, 3, ... of a file into rows 1, 2, ... (up to row 50). Each row is
// emptied first; an empty field becomes a single blank, so the cell counts as used;
// fields past the seventh are dropped. Rows no line reaches keep their cells.
void ReadResultsTable(const std::vector<std::string>& lines, ResultsTable& table);

// Loads "ORDAXcarDat.txt" of dataFolder into the table; a missing file is Missing.
ReadResult LoadResultsTable(const std::string& dataFolder, ResultsTable& table, std::string& error);

// Replaces "ORDAXcarDat.txt" of dataFolder with the table. An empty dataFolder
// is a session without one (the replay run without data files): nothing is
// written, rather than a file in whatever the working folder is.
bool SaveResultsTable(const std::string& dataFolder, const ResultsTable& table, std::string& error);

// The chosen name with its extension replaced by ".csv", or ".csv" appended.
std::string WithCsvExtension(const std::string& path);

// Writes the same lines as the results file to `path`.
bool ExportResultsCsv(const std::string& path, const ResultsTable& table, std::string& error);

}  // namespace ordax
