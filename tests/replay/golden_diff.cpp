// Compares a replay output with its golden file, line by line over the whole of
// both files, and prints the first lines that differ.
// Exit status: 0 same, 1 different, 2 a file could not be read.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads in binary, so a carriage return stays in the line and counts as a difference. "a\nb" and
// "a\nb\n" both give two lines; only finalNewline tells them apart. An empty file gives no lines
// and counts as properly ended.
bool ReadLines(const char* path, std::vector<std::string>& lines, bool& finalNewline) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  std::size_t start = 0;
  while (start < s.size()) {
    const std::size_t end = s.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(s.substr(start));
      break;
    }
    lines.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  finalNewline = s.empty() || s.back() == '\n';
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: replay_golden_diff EXPECTED ACTUAL\n";
    return 2;
  }
  std::vector<std::string> expected, actual;
  bool expectedEol = true, actualEol = true;
  for (int i : {1, 2}) {
    if (!ReadLines(argv[i], i == 1 ? expected : actual, i == 1 ? expectedEol : actualEol)) {
      std::cerr << "replay_golden_diff: cannot read " << argv[i] << "\n";
      return 2;
    }
  }
  constexpr int kShown = 12;
  int differing = 0;
  const std::size_t n = std::max(expected.size(), actual.size());
  for (std::size_t i = 0; i < n; ++i) {
    // A null pointer stands for a line past the end of the shorter file, which keeps it distinct
    // from an empty line.
    const std::string* e = i < expected.size() ? &expected[i] : nullptr;
    const std::string* a = i < actual.size() ? &actual[i] : nullptr;
    if (e != nullptr && a != nullptr && *e == *a) continue;
    // Counting goes on after the twelfth printed line, so the total below covers both files in
    // full.
    if (++differing > kShown) continue;
    std::cout << "line " << i + 1 << ":\n";
    std::cout << "  expected: " << (e != nullptr ? *e : "<end of file>") << "\n";
    std::cout << "  actual:   " << (a != nullptr ? *a : "<end of file>") << "\n";
  }
  // Reached with equal lines only. Setting the count to 1 brings exit status 1 and the summary.
  if (differing == 0 && expectedEol != actualEol) {
    std::cout << "the files differ only in the line end after the last line\n";
    differing = 1;
  }
  if (differing == 0) return 0;
  std::cout << differing << " of " << n << " lines differ (expected " << argv[1] << ": "
            << expected.size() << " lines, actual " << argv[2] << ": " << actual.size()
            << " lines)\n";
  return 1;
}
