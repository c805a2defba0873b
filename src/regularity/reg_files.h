#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "regularity/average_table.h"

namespace ordax {

// The average table of the data folder, "km,kmh" a line (CR LF), and the
// regularity results file, one row a finished zone.
constexpr std::string_view kRegTableFileName = "ORDAXcarReg.txt";
constexpr std::string_view kRegResultsFileName = "ORDAXcarRegRes.txt";

// The rows of the table file's lines. Blank lines are skipped; any other line
// must hold the two numbers of a row that AverageTable::CheckRow takes. On the
// first that does not, false with its line number (from 1) and the reason.
bool ParseRegTableLines(const std::vector<std::string>& lines, std::vector<RegRow>& rows,
                        std::size_t& badLine, std::string& reason);
std::vector<std::string> RegTableLines(const AverageTable& table);

// Loads the table file of `dataFolder` into `table`. Missing: the table stays as
// it is. A file that cannot be read, is larger than any table, or has a bad line
// is Failed with the text for the co-driver (the line named by its number) and
// leaves the table as it is.
ReadResult LoadRegTableFile(const std::string& dataFolder, AverageTable& table, std::string& error);
// Replaces the table file whole. An empty table writes nothing unless
// `evenEmpty` (the co-driver emptied it), so that a file that did not load is
// not lost at exit.
bool SaveRegTableFile(const std::string& dataFolder, const AverageTable& table, std::string& error,
                      bool evenEmpty = false);

// One finished zone: start (time of day), zone time, ideal time and difference
// (ideal less zone time, + ahead) in tenths of a second, and its distance.
struct RegResult {
  long long StartTenths = 0;
  long long TimeTenths = 0;
  long long IdealTenths = 0;
  long long DiffTenths = 0;
  Extended Km = 0;
};
// The results file's heading.
constexpr std::string_view kRegResultsHeading = "No.,Start,Time,Ideal,Diff,Dist";
// A row of the results file: "3,10:07:00.0,12:05.4,12:04.9,-0.5,14.28".
std::string RegResultLine(int number, const RegResult& r);

// Adds a row to the results file of `dataFolder`, numbered after the rows it
// holds (the heading first when it is new), and rewrites it whole. A file that
// cannot be read, or is larger than a day's zones make, is left as it is: false
// with the error. `number` is the new row's.
bool AppendRegResult(const std::string& dataFolder, const RegResult& r, int& number,
                     std::string& error);

}  // namespace ordax
