#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace ordax::test {

// A receiver's device that this user may not open, as /dev/ttyUSB0 is outside
// the dialout group: a file of root's with mode 0600, and the test's user made
// another one (uid 65534) while this lives, since root opens anything; for any
// other user, a file it has taken every right from. The folder stays
// searchable, as /dev is.
class RefusedPort {
 public:
  RefusedPort(const std::string& folder, const std::string& name) : path_(folder + name) {
    chmod(folder.c_str(), 0755);
    std::ofstream(path_) << "";
    chmod(path_.c_str(), geteuid() == 0 ? 0600 : 0000);
    if (geteuid() == 0) changed_ = seteuid(65534) == 0;
  }
  ~RefusedPort() {
    if (changed_ && seteuid(0) != 0) std::abort();
  }
  RefusedPort(const RefusedPort&) = delete;
  RefusedPort& operator=(const RefusedPort&) = delete;

  const std::string& Path() const { return path_; }
  // Whether the device is refused now.
  bool Refused() const { return faccessat(AT_FDCWD, path_.c_str(), R_OK | W_OK, AT_EACCESS) != 0; }

 private:
  std::string path_;
  bool changed_ = false;
};

}  // namespace ordax::test
