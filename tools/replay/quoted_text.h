#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ordax {

// A piece of a bad line or argument as an error message quotes it: in double
// quotes, with control bytes as \xNN and quotes and backslashes escaped, and
// cut after kMaxQuoted characters, so that a line of garbage still gives one
// short readable line on the terminal.
constexpr std::size_t kMaxQuoted = 200;
std::string QuotedText(std::string_view text);

}  // namespace ordax
