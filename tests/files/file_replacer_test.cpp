#include "platform/file_replacer.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/file_test_support.h"

namespace {

// The folder flush after the rename is made to fail here: this binary's own
// fsync stands in front of the C library's and, while armed, fails for folders
// with the chosen error. It counts the folder flushes it sees.
std::atomic<int> folderSyncError{0};
std::atomic<int> folderSyncs{0};

}  // namespace

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    folderSyncs.fetch_add(1);
    if (const int err = folderSyncError.load(); err != 0) {
      errno = err;
      return -1;
    }
  }
  return real(fd);
}

namespace ordax {
namespace {

class FileReplacerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_ / "ORDAXcarDat.txt";
    test::WriteBytes(path_, kOld);
  }
  // Runs body in a child process and returns its exit status.
  template <typename Body>
  int InChild(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static constexpr const char* kOld = "No.,Time,Total,Dist,AVE,MAX,Note\r\n1,1:23.4,1:23.4\r\n";
  test::ScratchFolder dir_;
  std::string path_;
};

TEST_F(FileReplacerTest, ReplacesTheFileWholeAndLeavesNoTemporary) {
  std::string error;
  ASSERT_TRUE(ReplaceFile(path_, "new\r\n", error)) << error;
  EXPECT_EQ(test::ReadBytes(path_), "new\r\n");
  EXPECT_EQ(test::FileNames(dir_.Path()), std::set<std::string>{"ORDAXcarDat.txt"});
}

TEST_F(FileReplacerTest, CrashBetweenWriteAndRenameLeavesTheOldFileWhole) {
  const int status = InChild([&] {
    FileReplacer file(path_);
    std::string error;
    if (!file.Open(error) || !file.Write(std::string(100000, 'x'), error) || !file.Flush(error)) {
      return 1;
    }
    ::_exit(0);  // power cut: no rename, no clean-up
  });
  ASSERT_EQ(status, 0);
  EXPECT_EQ(test::ReadBytes(path_), kOld);
}

TEST_F(FileReplacerTest, LeftoversOfEndedProcessesAreRemovedAndNothingElse) {
  // A real leftover: the child dies between write and rename.
  ASSERT_EQ(InChild([&] {
              FileReplacer file(path_);
              std::string error;
              if (!file.Open(error) || !file.Write("half", error)) return 1;
              ::_exit(0);
            }),
            0);
  std::set<std::string> names = test::FileNames(dir_.Path());
  names.erase("ORDAXcarDat.txt");
  ASSERT_EQ(names.size(), 1u);
  const std::string leftover = *names.begin();
  const std::string stem = ".ORDAXcarDat.txt.";
  ASSERT_EQ(leftover.rfind(stem, 0), 0u) << leftover;
  const std::string dead = leftover.substr(stem.size(), leftover.find('-') - stem.size());

  // Ours, still being written; names that only look alike; a folder.
  FileReplacer mine(dir_ / "ORDAXcarMark.txt");
  std::string error;
  ASSERT_TRUE(mine.Open(error)) << error;
  const std::string own = std::to_string(::getpid());
  const std::vector<std::string> kept = {
      ".x." + own + "-0badc0de.tmp",
      ".notes",
      ".ORDAXcarDat.txt." + dead + ".tmp",
      ".ORDAXcarDat.txt." + dead + "-0badc0dg.tmp",
      ".ORDAXcarDat.txt." + dead + "-0BADC0DE.tmp",
      ".ORDAXcarDat.txt." + dead + "-0badc0de.tmp.old",
      "." + dead + "-0badc0de.tmp",
      "ORDAXcarDat.txt." + dead + "-0badc0de.tmp",
  };
  for (const std::string& name : kept) test::WriteBytes(dir_ / name, "keep");
  const std::string otherLeftover = ".ORDAXcarLog.txt." + dead + "-00000000.tmp";
  test::WriteBytes(dir_ / otherLeftover, "half");
  dir_.Sub(".ORDAXcarWayPnt.txt." + dead + "-00000001.tmp");

  std::set<std::string> expected = test::FileNames(dir_.Path());
  expected.erase(leftover);
  expected.erase(otherLeftover);
  ASSERT_TRUE(RemoveLeftoverTemporaries(dir_.Path(), error)) << error;
  EXPECT_EQ(test::FileNames(dir_.Path()), expected);
  EXPECT_EQ(test::ReadBytes(path_), kOld);
  // Ours is still there to be renamed.
  ASSERT_TRUE(mine.Write("m", error) && mine.Commit(error)) << error;
  EXPECT_EQ(test::ReadBytes(dir_ / "ORDAXcarMark.txt"), "m");
}

TEST_F(FileReplacerTest, WriteFailureReportsTheSystemTextAndKeepsTheOldFile) {
  // The file-size limit makes the write fail half-way, as a full disk would.
  const int status = InChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    if (ReplaceFile(path_, std::string(100000, 'x'), error)) return 1;
    return error == path_ + ": " + SystemErrorText(EFBIG) ? 0 : 2;
  });
  ASSERT_EQ(status, 0);
  EXPECT_EQ(test::ReadBytes(path_), kOld);
  EXPECT_EQ(test::FileNames(dir_.Path()), std::set<std::string>{"ORDAXcarDat.txt"});
}

TEST_F(FileReplacerTest, FailedFolderFlushAfterTheRenameIsAWriteFailure) {
  struct Case {
    int err;
    bool ok;
  } cases[] = {
      {EIO, false}, {ENOSPC, false}, {EINVAL, true},  // a file system that cannot flush a folder
  };
  for (const Case& c : cases) {
    folderSyncs = 0;
    folderSyncError = c.err;
    std::string error;
    const bool ok = ReplaceFile(path_, "new\r\n", error);
    folderSyncError = 0;
    EXPECT_EQ(folderSyncs, 1) << c.err;
    EXPECT_EQ(ok, c.ok) << c.err;
    EXPECT_EQ(error, c.ok ? "" : path_ + ": " + SystemErrorText(c.err));
    // The rename is done either way; no temporary stays behind.
    EXPECT_EQ(test::ReadBytes(path_), "new\r\n");
    EXPECT_EQ(test::FileNames(dir_.Path()), std::set<std::string>{"ORDAXcarDat.txt"});
  }
}

TEST_F(FileReplacerTest, FailuresToCreateOrRenameAreReported) {
  std::string error;
  EXPECT_FALSE(ReplaceFile(dir_ / "gone/ORDAXcarDat.txt", "x", error));
  EXPECT_EQ(error, dir_ / "gone/ORDAXcarDat.txt: " + SystemErrorText(ENOENT));

  const std::string target = dir_.Sub("busy");
  test::WriteBytes(target + "inside", "keep");
  error.clear();
  EXPECT_FALSE(ReplaceFile(dir_ / "busy", "x", error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(test::ReadBytes(target + "inside"), "keep");
  EXPECT_EQ(test::FileNames(dir_.Path()), (std::set<std::string>{"ORDAXcarDat.txt", "busy"}));
}

}  // namespace
}  // namespace ordax
