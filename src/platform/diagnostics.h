#pragma once

#include <string_view>

namespace ordax {

// Writes "ordax: <what>" as one line on stderr, for a failure the window does
// not show. The line goes out in a single write, so lines from different
// threads never mix.
void ReportFailure(std::string_view what);

}  // namespace ordax
