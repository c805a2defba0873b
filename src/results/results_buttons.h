#pragma once

#include <string>
#include <string_view>

#include "platform/prompts.h"
#include "platform/timestamp.h"
#include "results/results_table.h"

namespace ordax {

constexpr std::string_view kClearResultsQuestion = "データをクリアしますか?";
constexpr std::string_view kCsvFilter = "CSVファイル|*.csv";
// Asked before a file that the chosen name did not show is replaced.
constexpr std::string_view kReplaceFileQuestion = " はすでにあります。置き換えますか?";

// "Clr": after a Yes, empties rows 1 to 50 and saves, so the file keeps only its
// heading line. Returns whether the table was cleared.
bool ButtonSsDatClrClick(ResultsTable& table, const std::string& dataFolder, Confirmation& ask,
                         MessageSink& errors);

// The name "Save" proposes for the PC time `now`: "ORDAXcarDat" and the
// minute ("yyyymmddhhnn") with ".csv", or the first later minute whose name no
// file in `dataFolder` has, so that one touch on OK stores the day's results.
std::string ProposedResultsCsvName(const std::string& dataFolder, Timestamp now);

// "Save": writes the table as a CSV file of the user's choice, named ".csv",
// proposing ProposedResultsCsvName in the data folder. When ".csv" had to be
// put on the chosen name and a file has that name, `ask` is asked before it is
// replaced. A file that cannot be written is said on `errors`. Returns whether
// a file was written.
bool ButtonSsDatSaveClick(const ResultsTable& table, const std::string& dataFolder, Timestamp now,
                          SaveFileChooser& chooser, Confirmation& ask, MessageSink& errors);

}  // namespace ordax
