#pragma once

// The one scratch folder of the tests: a fresh folder of this process under the
// system's temporary folder, removed with everything in it. ctest runs tests in
// parallel, so no test may use a fixed name in the shared temporary folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace ordax::test {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ordax-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern + "/";
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder, ending with "/", as a data or program folder does.
  const std::string& Path() const { return path_; }
  // A name in the folder.
  std::string File(std::string_view name) const { return path_ + std::string(name); }
  std::string operator/(std::string_view name) const { return File(name); }
  // A sub-folder, created, ending with "/".
  std::string Sub(std::string_view name) const {
    const std::string p = File(name) + "/";
    std::filesystem::create_directories(p);
    return p;
  }

 private:
  std::string path_;
};

}  // namespace ordax::test
