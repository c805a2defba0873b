#pragma once

#include <string>
#include <string_view>

#include "platform/prompts.h"
#include "results/results_table.h"

namespace ordax {

constexpr std::string_view kClearResultsQuestion = "データをクリアしますか?";
constexpr std::string_view kCsvFilter = "CSVファイル|*.csv";

// "Clr": after a Yes, empties rows 1 to 50 and saves, so the file keeps only its
// heading line. Returns whether the table was cleared.
bool ButtonSsDatClrClick(ResultsTable& table, const std::string& dataFolder, Confirmation& ask,
                         MessageSink& errors);

// "Save": writes the table as a CSV file of the user's choice, named ".csv".
// Returns whether a file was written.
bool ButtonSsDatSaveClick(const ResultsTable& table, const std::string& dataFolder,
                          SaveFileChooser& chooser, MessageSink& errors);

}  // namespace ordax
