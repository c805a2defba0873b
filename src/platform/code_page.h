#pragma once

#include <string>
#include <string_view>

namespace ordax {

// Text on disk is in the ANSI code page of the original system, CP932
// (Shift_JIS with the Windows extensions); in memory it is UTF-8.

bool IsValidUtf8(std::string_view text);

// Bytes that are not CP932 become U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);

// Characters CP932 cannot hold, and bytes that are not UTF-8, become "?".
std::string Utf8ToCp932(std::string_view utf8);

}  // namespace ordax
