#pragma once

// Helpers of the file tests: the scratch folder, raw file access, and a reader of
// the binary fields by offset that shares nothing with the writers under test.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prompts.h"
#include "support/scratch_folder.h"

namespace ordax::test {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool Exists(const std::string& path) {
  return std::filesystem::exists(path);
}

// Names of the files in a folder, sorted.
inline std::set<std::string> FileNames(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

// Binary fields by offset. The x87 value is read through the machine's own
// long double, the one route the codec under test is forbidden to take.
static_assert(LDBL_MANT_DIG == 64, "the independent x87 reader needs x86 long double");
inline long double X87At(std::string_view bytes, std::size_t offset) {
  long double v = 0;
  std::memcpy(&v, bytes.data() + offset, 10);
  return v;
}
inline double DoubleAt(std::string_view bytes, std::size_t offset) {
  double v = 0;
  std::memcpy(&v, bytes.data() + offset, 8);
  return v;
}
inline int32_t Int32At(std::string_view bytes, std::size_t offset) {
  int32_t v = 0;
  std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

// The text lines of a file by CR LF, checking that every line ends with it.
inline std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "last line without CR LF: " << bytes.substr(start);
      lines.push_back(bytes.substr(start));
      break;
    }
    const std::string line = bytes.substr(start, end - start);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "bare CR or LF in " << line;
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

// The id of a process that has run and ended, so that no process has it now
// (short of the system handing it out again at once).
inline pid_t EndedProcessId() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

// Collects what would be shown to the user.
class RecordingSink final : public MessageSink {
 public:
  void ShowError(std::string_view text) override { Errors.emplace_back(text); }
  std::vector<std::string> Errors;
};

}  // namespace ordax::test
