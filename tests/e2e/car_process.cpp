/*
 * Prepares a folder from which ordax-car can run apart from other copies, then starts, watches and
 * stops one run of it. A CarFolder should outlive the CarProcess started from it, as its
 * destructor unlinks the shared memory name that run was given. Running, End and the destructor
 * all go through WaitEnd, which alone reaps the child and moves its result from pid_ to status_.
 */
#include "car_process.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/child_process.h"
#include "support/settings_lines.h"

namespace ordax::test {

namespace fs = std::filesystem;

CarFolder::CarFolder(const ScratchFolder& dir)
    : Program(dir.File("ordax-car")),
      Settings(dir.File("ORDAXcarPrm.txt")),
      DataFolder(dir.File("data/")),
      RuntimeDir(dir.File("run")),
      FeedName("/ordax-e2e-" + std::to_string(getpid()) + "-" +
               fs::path(dir.Path()).parent_path().filename().string()) {
  fs::copy_file(ORDAX_CAR_PATH, Program);
  fs::create_directory(DataFolder);
  fs::create_directory(RuntimeDir);
  chmod(RuntimeDir.c_str(), 0700);
  std::string error;
  if (!WriteTextLines(Settings, SettingsLinesWith(DataFolder), error)) ADD_FAILURE() << error;
}

CarFolder::~CarFolder() {
  shm_unlink(FeedName.c_str());
}

CarProcess::CarProcess(const CarFolder& folder, std::vector<std::string> args, std::string out,
                       const Environment& environment)
    : out_(std::move(out)) {
  args.insert(args.begin(), {folder.Program, "--feed-name", folder.FeedName});
  ChildSetup setup;
  setup.Out = setup.Err = out_;
  setup.DeathSignal = SIGKILL;
  setup.Environment = {{"XDG_RUNTIME_DIR", folder.RuntimeDir}};
  setup.Environment.insert(setup.Environment.end(), environment.begin(), environment.end());
  pid_ = SpawnChild(std::move(args), setup);
}

CarProcess::~CarProcess() {
  if (Running()) End(SIGKILL);
}

bool CarProcess::Running() {
  // WaitEnd goes first because it may reap the child and clear pid_. Testing pid_ afterwards rules
  // out a child that was not started, for which status_ is also -1.
  return WaitEnd(std::chrono::milliseconds(0)) == -1 && pid_ > 0;
}

int CarProcess::WaitEnd(std::chrono::milliseconds timeout) {
  if (pid_ <= 0) return status_;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Once reaped, the pid may be reused by the system, so later calls answer from status_. A child
  // ended by SIGKILL (9) gives 128 + 9 = 137.
  pid_ = -1;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return status_;
}

int CarProcess::End(int signal, std::chrono::milliseconds timeout) {
  // With pid_ at -1, kill would signal every process the user may signal.
  if (pid_ > 0) kill(pid_, signal);
  return WaitEnd(timeout);
}

std::string CarProcess::Output() const {
  std::ifstream in(out_, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace ordax::test
