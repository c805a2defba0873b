// The real ordax-car, started twice on Qt's offscreen platform: the second copy
// ends at once without a word and the first runs on, though help and usage
// errors are answered; a copy that was killed keeps no one out; a termination
// signal ends the program through the exit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_folder.h"
#include "support/time_out.h"

namespace ordax::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One run of the program in `dir` (its program folder, and its lock's folder
// in dir/run), its output in `out`.
class CarRun {
 public:
  static std::vector<std::string> FirstFrame() { return {"--report-first-frame"}; }

  CarRun(const ScratchFolder& dir, const std::string& out,
         std::vector<std::string> args = FirstFrame())
      : out_(out) {
    const std::string program = dir.File("ordax-car");
    const std::string runtime = dir.File("run");
    // A track feed of its own, beside any copy running on the machine.
    const std::string feed = "/ordax-copy-test-" + std::to_string(getpid());
    args.insert(args.begin(), program);
    args.insert(args.end(), {"--feed-name", feed});
    ChildSetup setup;
    // Appending: two runs into one file write nothing over each other.
    setup.Out = setup.Err = out;
    setup.Append = true;
    setup.DeathSignal = SIGKILL;
    setup.Environment = {{"XDG_RUNTIME_DIR", runtime}, {"QT_QPA_PLATFORM", "offscreen"}};
    pid_ = SpawnChild(std::move(args), setup);
  }
  ~CarRun() {
    if (pid_ > 0) End(SIGKILL);
  }

  // Its exit status once it has ended within `timeout`, else -1.
  int WaitEnd(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(5ms);
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  int End(int signal) {
    kill(pid_, signal);
    return WaitEnd(test::kTimeOut);
  }
  bool WaitFirstFrame() {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (Output().find("first-frame") == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }
  bool Running() const {
    int status = 0;
    return pid_ > 0 && waitpid(pid_, &status, WNOHANG) == 0;
  }
  std::string Output() const { return ReadAll(out_); }

 private:
  std::string out_;
  pid_t pid_ = -1;
};

TEST(SingleCopyTest, ASecondCopyEndsAtOnceWithoutAWordAndAKilledOneKeepsNoOneOut) {
  ScratchFolder dir;
  // A program folder of its own: the settings file lives beside the program.
  fs::copy_file(ORDAX_CAR_PATH, dir.File("ordax-car"));
  fs::create_directory(dir.File("run"));
  chmod(dir.File("run").c_str(), 0700);

  CarRun first(dir, dir.File("first.out"));
  ASSERT_TRUE(first.WaitFirstFrame()) << first.Output();
  EXPECT_TRUE(fs::exists(dir.File("run/ORDAXforCar.lock")));
  {
    CarRun second(dir, dir.File("second.out"));
    EXPECT_EQ(second.WaitEnd(test::kTimeOut), 0);
    EXPECT_EQ(second.Output(), "");
  }
  // The command line is read before the lock is looked at.
  struct Asked {
    std::vector<std::string> args;
    int status;
    const char* says;
  } asked[] = {
      {{"--help"}, 0, "usage: ordax-car"},
      {{"--bogus"}, 2, "ordax-car: unknown option --bogus\n\nusage: ordax-car"},
      {{"--page", "Map"}, 2, "ordax-car: --page wants Stg, Recc, GPS, Log, Data, Reg or Big"},
  };
  for (const Asked& a : asked) {
    SCOPED_TRACE(a.args.front());
    CarRun run(dir, dir.File("asked" + std::to_string(&a - asked) + ".out"), a.args);
    EXPECT_EQ(run.WaitEnd(test::kTimeOut), a.status);
    EXPECT_EQ(run.Output().rfind(a.says, 0), 0u) << run.Output();
  }
  EXPECT_TRUE(first.Running());

  // Killed, it writes nothing and leaves the lock file; the next copy runs.
  ASSERT_EQ(first.End(SIGKILL), 128 + SIGKILL);
  EXPECT_FALSE(fs::exists(dir.File("ORDAXcarPrm.txt")));
  CarRun third(dir, dir.File("third.out"));
  ASSERT_TRUE(third.WaitFirstFrame()) << third.Output();
  // A termination signal closes it without a question, and the exit writes
  // the settings file.
  EXPECT_EQ(third.End(SIGTERM), 0);
  EXPECT_TRUE(fs::exists(dir.File("ORDAXcarPrm.txt")));
}

// A lock file that another user left where the lock goes: the program does not
// take it for its lock, says so (stderr here; a notice in the window), and
// runs; a termination signal still ends it past that notice.
TEST(SingleCopyTest, ALockFileOfAnotherUserIsRefusedAndSaidAndTheProgramRuns) {
  if (geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to make (chown)";
  ScratchFolder dir;
  fs::copy_file(ORDAX_CAR_PATH, dir.File("ordax-car"));
  fs::create_directory(dir.File("run"));
  chmod(dir.File("run").c_str(), 0700);
  const std::string lock = dir.File("run/ORDAXforCar.lock");
  std::ofstream(lock) << "";
  chmod(lock.c_str(), 0666);
  ASSERT_EQ(chown(lock.c_str(), 54321, 54321), 0);

  CarRun run(dir, dir.File("run.out"));
  ASSERT_TRUE(run.WaitFirstFrame()) << run.Output();
  EXPECT_NE(run.Output().find("ordax-car: running without the single-instance lock (" + lock +
                              ": belongs to uid 54321)"),
            std::string::npos)
      << run.Output();
  EXPECT_EQ(run.End(SIGTERM), 0) << run.Output();
}

// The ignition turned off with a file that cannot be written: the program
// ends as promptly as ever, saying what failed on stderr, instead of waiting
// for a touch on a message that nobody is there to see.
TEST(SingleCopyTest, ATerminationSignalPastAFileThatCannotBeWrittenEndsAndSaysSo) {
  ScratchFolder dir;
  fs::copy_file(ORDAX_CAR_PATH, dir.File("ordax-car"));
  fs::create_directory(dir.File("run"));
  chmod(dir.File("run").c_str(), 0700);

  CarRun run(dir, dir.File("run.out"));
  ASSERT_TRUE(run.WaitFirstFrame()) << run.Output();
  // Something in the settings file's place by the time of the exit.
  fs::create_directories(dir.File("ORDAXcarPrm.txt") + "/in-the-way");
  EXPECT_EQ(run.End(SIGTERM), 0) << run.Output();
  EXPECT_NE(run.Output().find(dir.File("ORDAXcarPrm.txt") + ": Is a directory"), std::string::npos)
      << run.Output();
}

}  // namespace
}  // namespace ordax::test
