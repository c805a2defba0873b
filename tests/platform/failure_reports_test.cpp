// Failures the window does not show reach stderr in one line each. They are
// provoked for real: the statements run in a child process that, when the
// tests run as root, first gives up root, so that the system refuses as it
// refuses a plain user.
#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "platform/port_list.h"
#include "support/scratch_folder.h"

namespace ordax {
namespace {

// In the child: becomes the unprivileged "nobody" when root. Ends the child
// with code 2 when that fails, so that nothing runs with root's rights.
void RunAsPlainUser() {
  if (geteuid() != 0) return;
  constexpr uid_t kNobody = 65534;
  if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0 ||
      geteuid() == 0) {
    _exit(2);
  }
}

TEST(FailureReportsDeathTest, DeviceWithoutPermissionIsNamedWithTheDialoutGroup) {
  test::ScratchFolder dir;
  // Searchable by everyone, as /dev is.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const std::string device = dir.File("ttyUSB0");
  std::ofstream(device) << "";
  ASSERT_EQ(chmod(device.c_str(), 0), 0);
  PortScan scan;
  scan.patterns = {dir.File("ttyUSB*")};
  EXPECT_EXIT(
      {
        RunAsPlainUser();
        _exit(ListSerialPorts(scan).empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0),
      "^ordax: cannot open " + device +
          ": Permission denied \\(the user must be in the dialout group\\)\n$");
}

TEST(FailureReportsDeathTest, RefusedClockSetNamesTheCapability) {
  EXPECT_EXIT(
      {
        RunAsPlainUser();
        SystemClock clock;
        // The time it is now, so that even a clock set that went through would
        // move nothing.
        _exit(clock.SetLocalTime(DecodeDateTime(clock.Now())) ? 1 : 0);
      },
      testing::ExitedWithCode(0),
      "^ordax: the PC clock was not set: Operation not permitted \\(setting the clock needs the "
      "CAP_SYS_TIME capability\\)\n$");
}

}  // namespace
}  // namespace ordax
