/*
 * Joins prefix, text and newline in one string before handing it to stderr.
 */
#include "platform/diagnostics.h"

#include <cstdio>
#include <string>

namespace ordax {

void ReportFailure(std::string_view what) {
  std::string line = "ordax: ";
  line.append(what);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace ordax
