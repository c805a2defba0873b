#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "support/scratch_folder.h"
#include "support/time_out.h"

namespace ordax::test {

// A program folder for ordax-car in `dir`: a copy of the program (the settings
// file lives beside it) whose settings name dir/data/ as the data folder, its
// single-instance lock in dir/run, and a track feed name of its own, so that it
// runs beside any other copy on the machine.
struct CarFolder {
  explicit CarFolder(const ScratchFolder& dir);
  // A killed run leaves its feed's block behind; it goes with the folder.
  ~CarFolder();
  CarFolder(const CarFolder&) = delete;
  CarFolder& operator=(const CarFolder&) = delete;

  std::string Program;
  std::string Settings;
  std::string DataFolder;  // ends with "/"
  std::string RuntimeDir;
  std::string FeedName;
};

// One run of ordax-car from a CarFolder, stdout and stderr into `out`. It is
// killed when this object goes, and ends by itself should the test program die.
class CarProcess {
 public:
  using Environment = std::vector<std::pair<std::string, std::string>>;

  CarProcess(const CarFolder& folder, std::vector<std::string> args, std::string out,
             const Environment& environment = {});
  ~CarProcess();
  CarProcess(const CarProcess&) = delete;
  CarProcess& operator=(const CarProcess&) = delete;

  pid_t Pid() const { return pid_; }
  bool Running();
  // Its exit status once it has ended within `timeout`, 128 + the signal when
  // a signal ended it, -1 while it still runs.
  int WaitEnd(std::chrono::milliseconds timeout);
  int End(int signal, std::chrono::milliseconds timeout = test::kTimeOut);
  std::string Output() const;

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  std::string out_;
};

}  // namespace ordax::test
