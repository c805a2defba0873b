#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "support/file_test_support.h"

namespace ordax {
namespace {

TEST(ProgramFolder, ExecutableFolderWhenWritableElseTheConfigFolder) {
  test::ScratchFolder dir;
  const std::string exe = dir.Sub("bin");
  EXPECT_EQ(ProgramFolderFor(exe.substr(0, exe.size() - 1), nullptr, nullptr), exe);

  const std::string config = dir.Path() + "config";
  EXPECT_EQ(ProgramFolderFor(dir / "no-such-bin", config.c_str(), "/home/x"), config + "/ordax/");
  EXPECT_TRUE(FolderExists(config + "/ordax/"));

  const std::string home = dir.Sub("home");
  EXPECT_EQ(ProgramFolderFor(dir / "no-such-bin", "", home.c_str()), home + ".config/ordax/");
  EXPECT_EQ(ProgramFolderFor(dir / "no-such-bin", "relative", home.c_str()),
            home + ".config/ordax/");
  EXPECT_TRUE(FolderExists(home + ".config/ordax"));
}

TEST(ProgramFolder, OfThisProcessEndsWithSeparator) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(FolderExists(folder));
}

}  // namespace
}  // namespace ordax
