/*
 * Checks how the program picks the folder for its settings and the folder for the day's data. The
 * functions under test take the executable's folder and the environment values as arguments, so
 * each test can play through a set-up inside a scratch folder without changing the real
 * environment. Chosen folders come back with a trailing separator and are made where needed; the
 * last test asks for the running process's own.
 */
#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "support/file_test_support.h"

namespace ordax {
namespace {

TEST(ProgramFolder, ExecutableFolderWhenWritableElseTheConfigFolder) {
  test::ScratchFolder dir;
  const std::string exe = dir.Sub("bin");
  // The path goes in without its final separator and comes back with one. A usable executable
  // folder wins, so both variables may be null.
  EXPECT_EQ(ProgramFolderFor(exe.substr(0, exe.size() - 1), nullptr, nullptr), exe);

  const std::string config = dir.Path() + "config";
  // Neither the config folder nor ordax exists yet, so both levels have to be made. The config
  // variable comes before the home folder.
  EXPECT_EQ(ProgramFolderFor(dir / "no-such-bin", config.c_str(), "/home/x"), config + "/ordax/");
  EXPECT_TRUE(FolderExists(config + "/ordax/"));

  const std::string home = dir.Sub("home");
  EXPECT_EQ(ProgramFolderFor(dir / "no-such-bin", "", home.c_str()), home + ".config/ordax/");
  // A relative config path counts as not set, like the empty one above, since it would depend on
  // the current folder.
  EXPECT_EQ(ProgramFolderFor(dir / "no-such-bin", "relative", home.c_str()),
            home + ".config/ordax/");
  EXPECT_TRUE(FolderExists(home + ".config/ordax"));
  // A variable with a line break or another control byte names no folder.
  const std::string broken = config + "\nx";
  EXPECT_EQ(ProgramFolderFor(dir / "no-such-bin", broken.c_str(), home.c_str()),
            home + ".config/ordax/");
  // With neither variable usable, the last resort is a folder under /tmp.
  const std::string brokenHome = home + "\x1b";
  EXPECT_EQ(ProgramFolderFor(dir / "no-such-bin", nullptr, brokenHome.c_str()), "/tmp/ordax/");
}

TEST(DataFolder, BesideAProgramOfItsOwnElseOrdaxInTheHomeFolder) {
  test::ScratchFolder dir;
  const std::string bin = dir.Sub("bin");
  const std::string config = dir.Sub("config/ordax");
  const std::string home = dir.Sub("home");
  std::string problem;
  // A copy with its settings beside it keeps the day there.
  EXPECT_EQ(DefaultDataFolderFor(bin, bin, home.c_str(), problem), bin);
  // The comparison with the settings folder must not depend on a trailing separator; otherwise
  // this copy would count as installed and the home folder would get an ORDAX.
  EXPECT_EQ(DefaultDataFolderFor(bin.substr(0, bin.size() - 1), bin, home.c_str(), problem), bin);
  EXPECT_FALSE(FolderExists(home + "ORDAX"));
  // Installed: ~/ORDAX, made at the first start and found at the next.
  for (int start = 0; start < 2; ++start) {
    EXPECT_EQ(DefaultDataFolderFor("/usr/bin/", config, home.c_str(), problem), home + "ORDAX/");
    EXPECT_TRUE(FolderExists(home + "ORDAX"));
    EXPECT_EQ(problem, "");
  }
}

TEST(DataFolder, WithoutAUsableHomeTheDayStaysBesideTheSettings) {
  test::ScratchFolder dir;
  const std::string config = dir.Sub("config/ordax");
  const std::string home = dir.Sub("home");
  // Puts a plain file where the data folder would have to be made.
  test::WriteBytes(dir.Sub("filehome") + "ORDAX", "a file, not a folder");
  struct Case {
    std::string home;
    // Tells a variable that is not set, passed as null, from one set to an empty string.
    bool set;
    const char* problem;
  };
  const Case cases[] = {
      {"", false, "no home folder"},
      {"", true, "no home folder"},
      {"relative/home", true, "no home folder"},
      {home + "a\nb", true, "control characters"},
      {home + "\x1b[2J", true, "control characters"},
      {dir.Path() + "filehome", true, "is not a folder"},
      {dir.Path() + "missing/home", true, "cannot be made"},
  };
  for (const Case& c : cases) {
    std::string problem;
    // Whatever is wrong with the home folder, the answer is the settings folder, and the problem
    // text must give both the reason and the folder used instead.
    EXPECT_EQ(DefaultDataFolderFor("/usr/bin/", config, c.set ? c.home.c_str() : nullptr, problem),
              config)
        << c.home;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.home << ": " << problem;
    EXPECT_NE(problem.find(config), std::string::npos) << problem;
  }
  // The two names with control bytes lie inside this folder, so a folder made for them would show
  // up here.
  EXPECT_TRUE(test::FileNames(home).empty());
}

TEST(ProgramFolder, OfThisProcessEndsWithSeparator) {
  // Where the test binary lies is not known here, so only the form of the answer and the folder's
  // existence can be checked.
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(FolderExists(folder));
}

}  // namespace
}  // namespace ordax
