#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ordax {

// Reads a whole file and cuts it into lines, each without its LF or CR LF end.
// The bytes stay as they are, as the receive thread would see them. Returns
// false with a message naming the file when it cannot be read.
bool ReadRawLines(const std::string& path, std::vector<std::string>& lines, std::string& error);

// Cuts text into lines the same way.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace ordax
