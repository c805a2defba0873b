// The single-instance lock, taken for real: by this process, by children that
// hold it and die, and by a program a holder starts.
#include "platform/single_instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/file_system.h"
#include "support/scratch_folder.h"

namespace ordax {
namespace {

using Outcome = SingleInstanceLock::Outcome;

class SingleInstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override { path_ = dir_.File("ORDAXforCar.lock"); }

  // A child that takes the lock, says so through a pipe and then, with `program`,
  // starts it in its place (the lock file stays open across exec only if it
  // leaks), or else waits to be killed.
  pid_t HolderChild(const char* program = nullptr) {
    int ready[2];
    EXPECT_EQ(pipe2(ready, O_CLOEXEC), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      auto* lock = new SingleInstanceLock(path_);
      const char held = lock->Held() ? 'y' : 'n';
      if (write(ready[1], &held, 1) != 1) _exit(3);
      if (program) execl(program, program, "30", static_cast<char*>(nullptr));
      close(ready[1]);
      pause();
      _exit(0);
    }
    close(ready[1]);
    char held = 0;
    EXPECT_EQ(read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    // The pipe closes on exec: the end of it means `program` runs.
    if (program) {
      EXPECT_EQ(read(ready[0], &held, 1), 0);
    }
    close(ready[0]);
    return pid;
  }
  static void Kill(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }

  test::ScratchFolder dir_;
  std::string path_;
};

TEST_F(SingleInstanceLockTest, OneHolderAtATimeAndTheNextOnceItIsGone) {
  {
    const SingleInstanceLock first(path_);
    ASSERT_EQ(first.Result(), Outcome::Held);
    // A second open of the file is a second copy, even in this process.
    const SingleInstanceLock second(path_);
    EXPECT_EQ(second.Result(), Outcome::HeldElsewhere);
    EXPECT_TRUE(second.Problem().empty());
  }
  EXPECT_EQ(SingleInstanceLock(path_).Result(), Outcome::Held);
}

TEST_F(SingleInstanceLockTest, AHolderThatDiesLeavesTheLockFree) {
  const pid_t holder = HolderChild();
  EXPECT_EQ(SingleInstanceLock(path_).Result(), Outcome::HeldElsewhere);
  Kill(holder);
  // The file stays behind, as after a crash; it does not keep anyone out.
  EXPECT_TRUE(std::filesystem::exists(path_));
  EXPECT_EQ(SingleInstanceLock(path_).Result(), Outcome::Held);
}

TEST_F(SingleInstanceLockTest, AProgramTheHolderStartsDoesNotKeepTheLock) {
  // The holder becomes `sleep`: its own process goes on, the lock must not.
  // The exec drops the lock file a moment after the pipe; a leaked lock stays
  // for the 30 s of the sleep.
  const pid_t holder = HolderChild("/bin/sleep");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  Outcome outcome = SingleInstanceLock(path_).Result();
  while (outcome != Outcome::Held && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    outcome = SingleInstanceLock(path_).Result();
  }
  EXPECT_EQ(outcome, Outcome::Held);
  Kill(holder);
}

TEST_F(SingleInstanceLockTest, AFileThatCannotBeOpenedIsReportedNotTakenForAHolder) {
  std::ofstream(dir_.File("file")) << "not a folder";
  const SingleInstanceLock lock(dir_.File("file/ORDAXforCar.lock"));
  EXPECT_EQ(lock.Result(), Outcome::Unavailable);
  EXPECT_EQ(lock.Problem(), dir_.File("file/ORDAXforCar.lock: Not a directory"));
  // A symbolic link in the lock's place is not followed.
  std::filesystem::create_symlink(dir_.File("target"), path_);
  EXPECT_EQ(SingleInstanceLock(path_).Result(), Outcome::Unavailable);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("target")));
}

TEST(SingleInstanceLockPathTest, TheUsersRuntimeFolderElseAPrivateFolderInTmp) {
  using Place = SingleInstanceLockPlace;
  auto same = [](const Place& a, const Place& b) {
    return a.Path == b.Path && a.PrivateFolder == b.PrivateFolder;
  };
  EXPECT_TRUE(same(SingleInstanceLockPlaceFor("ORDAXforCar", "/run/user/1000", 1000),
                   Place{"/run/user/1000/ORDAXforCar.lock", false}));
  EXPECT_TRUE(same(SingleInstanceLockPlaceFor("ORDAXforCar", "/run/user/1000/", 1000),
                   Place{"/run/user/1000/ORDAXforCar.lock", false}));
  for (const char* unset :
       {static_cast<const char*>(nullptr), "", "relative/dir", "/run/user/1000\n/x"}) {
    SCOPED_TRACE(unset ? unset : "null");
    EXPECT_TRUE(same(SingleInstanceLockPlaceFor("ORDAXforCar", unset, 1000),
                     Place{"/tmp/ORDAXforCar-1000/ORDAXforCar.lock", true}));
  }
}

// What another user can leave where the lock goes: each one is refused, with
// its owner named, instead of ending the program without a word (a held file
// of theirs) or letting a second copy run (one the lock cannot hold). Planting
// as another user needs root, as the tests run here and in CI.
TEST_F(SingleInstanceLockTest, APrivateFolderIsMadeAndWhatAnotherUserPlantsIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "files of another user need root to make (chown)";
  constexpr unsigned kStranger = 54321;
  constexpr unsigned kUs = 0;
  // The temporary folder as "/tmp" is given, without the final "/".
  const std::string tmp = dir_.Path().substr(0, dir_.Path().size() - 1);
  const std::string folder = dir_.File("ORDAXforCar-0");
  const std::string lock = folder + "/ORDAXforCar.lock";
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    void (*plant)(const std::string& folder, const std::string& lock);
    std::string problem;  // "" when the lock is held
  } cases[] = {
      {"nothing", [](const std::string&, const std::string&) {}, ""},
      {"our folder open to all",
       [](const std::string& f, const std::string&) {
         fs::create_directory(f);
         chmod(f.c_str(), 0777);
       },
       ""},
      {"a folder of another user",
       [](const std::string& f, const std::string&) {
         fs::create_directory(f);
         chmod(f.c_str(), 0777);
         ASSERT_EQ(chown(f.c_str(), kStranger, kStranger), 0);
       },
       folder + ": belongs to uid 54321"},
      {"a link to a folder",
       [](const std::string& f, const std::string&) {
         fs::create_directory(f + "-target");
         fs::create_directory_symlink(f + "-target", f);
       },
       folder + ": not a folder but a link"},
      {"a file", [](const std::string& f, const std::string&) { std::ofstream(f) << "x"; },
       folder + ": not a folder but a file"},
      {"a lock file of another user",
       [](const std::string& f, const std::string& l) {
         fs::create_directory(f);
         std::ofstream(l) << "";
         chmod(l.c_str(), 0666);
         ASSERT_EQ(chown(l.c_str(), kStranger, kStranger), 0);
       },
       lock + ": belongs to uid 54321"},
      {"a pipe for the lock file",
       [](const std::string& f, const std::string& l) {
         fs::create_directory(f);
         ASSERT_EQ(mkfifo(l.c_str(), 0666), 0);
       },
       lock + ": not a plain file"},
      {"a link for the lock file",
       [](const std::string& f, const std::string& l) {
         fs::create_directory(f);
         fs::create_symlink(f + "/elsewhere", l);
       },
       lock + ": Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::remove_all(folder + "-target", ec);
    fs::remove(folder, ec);
    c.plant(folder, lock);
    const SingleInstanceLock taken(SingleInstanceLockPlaceFor("ORDAXforCar", nullptr, kUs, tmp),
                                   kUs);
    if (c.problem.empty()) {
      EXPECT_EQ(taken.Result(), Outcome::Held) << taken.Problem();
      struct stat st {};
      ASSERT_EQ(lstat(folder.c_str(), &st), 0);
      EXPECT_TRUE(S_ISDIR(st.st_mode));
      EXPECT_EQ(st.st_mode & 0777, 0700u);
    } else {
      EXPECT_EQ(taken.Result(), Outcome::Unavailable);
      EXPECT_EQ(taken.Problem(), c.problem);
    }
  }
}

TEST(UserTextTest, NamesTheUserWhenTheSystemKnowsOne) {
  EXPECT_EQ(UserText(0), "user root (uid 0)");
  EXPECT_EQ(UserText(54321), "uid 54321");
}

}  // namespace
}  // namespace ordax
