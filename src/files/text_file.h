#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace ordax {

// Text files of the data folder: CP932 on disk (UTF-8 in memory), CR LF line ends.

// Cuts text into lines at CR LF, CR or LF; a final line end gives no empty line.
std::vector<std::string> SplitTextLines(std::string_view text);

// Reads a text file into UTF-8 lines. Bytes that are valid UTF-8 are taken as
// UTF-8 (a leading byte-order mark is dropped); anything else is CP932.
ReadResult ReadTextLines(const std::string& path, std::vector<std::string>& lines,
                         std::string& error);

// The bytes of a text file: every line in CP932 followed by CR LF.
std::string EncodeTextLines(const std::vector<std::string>& lines);

// Replaces the file whole with the lines (temporary file, flush, rename).
bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines,
                    std::string& error);

}  // namespace ordax
