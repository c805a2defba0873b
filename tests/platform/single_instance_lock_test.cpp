// The single-instance lock, taken for real: by this process, by children that
// hold it and die, and by a program a holder starts.
#include "platform/single_instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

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

TEST(SingleInstanceLockPathTest, TheUsersRuntimeFolderElseAPerUserNameInTmp) {
  EXPECT_EQ(SingleInstanceLockPath("ORDAXforCar", "/run/user/1000", 1000),
            "/run/user/1000/ORDAXforCar.lock");
  EXPECT_EQ(SingleInstanceLockPath("ORDAXforCar", "/run/user/1000/", 1000),
            "/run/user/1000/ORDAXforCar.lock");
  for (const char* unset : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    EXPECT_EQ(SingleInstanceLockPath("ORDAXforCar", unset, 1000), "/tmp/ORDAXforCar-1000.lock");
  }
}

}  // namespace
}  // namespace ordax
