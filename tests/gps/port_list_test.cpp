/*
 * Checks which serial devices are found, in what order they are listed, which count as refused,
 * and how the text a user enters becomes a device. Scratch folders hold the device names, as links
 * to ptys or as plain files, so no hardware is needed and the real ports of the machine do not
 * matter. One test also holds the messages about refused ports against the README, so a change of
 * wording has to be made in both places.
 */
#include "platform/port_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "gps/qt_main_thread.h"
#include "gps/serial_link.h"
#include "platform/prompts.h"
#include "refused_port.h"
#include "support/scratch_folder.h"

namespace ordax {
namespace {

// A pty whose slave stands in for a serial device.
class Pty {
 public:
  // The slave can be opened only after unlockpt. The master stays open for the life of the object,
  // since closing it hangs up the slave.
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master_);
    unlockpt(master_);
    char name[128] = {};
    ptsname_r(master_, name, sizeof name);
    slave_ = name;
  }
  ~Pty() { close(master_); }
  const std::string& Slave() const { return slave_; }

 private:
  int master_ = -1;
  std::string slave_;
};

// The README's text with every run of blanks and line ends made one blank.
std::string Flat(std::string text) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\r';
    // A blank is dropped at the start or after another blank, so " a \n b" becomes "a b". A run at
    // the end still leaves one blank.
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

TEST(PortList, TheWindowSaysARefusedPortInTheReadmesWords) {
  std::ifstream in(ORDAX_SOURCE_DIR "/README.md");
  ASSERT_TRUE(in) << "no README.md";
  const std::string readme = Flat({std::istreambuf_iterator<char>(in), {}});
  for (const std::string& words : {PortRefusedText("/dev/ttyUSB0"), std::string(kDialoutAdvice),
                                   std::string(kNoLinkOpenerText)}) {
    EXPECT_NE(readme.find(Flat(words)), std::string::npos) << words;
  }
}

TEST(PortList, RefusedPortsAreThoseThereThatThisUserMayNotOpen) {
  test::ScratchFolder dir;
  const std::string open = dir.File("ttyACM0");
  std::ofstream(open) << "";
  // The mode given at creation is cut by the umask, so it is set here outright.
  chmod(open.c_str(), 0666);
  const test::RefusedPort refused(dir.Path(), "ttyUSB0");
  // The comparison below shows something only if this user really is refused the port.
  ASSERT_TRUE(refused.Refused());
  // One anybody opens is not refused, nor one that is not there.
  const PortScan scan{{}, {open, refused.Path(), dir.File("ttyUSB9")}, {}, {}};
  EXPECT_EQ(ListRefusedPorts(scan), std::vector<std::string>{refused.Path()});
}

TEST(PortList, NaturalOrderComparesDigitRunsByValue) {
  std::vector<std::string> names = {"/dev/ttyUSB10",  "/dev/ttyACM1", "/dev/ttyUSB2",
                                    "/dev/ttyUSB02x", "/dev/ttyUSB1", "/dev/ttyACM0"};
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  // The runs 2 and 02 are equal in value, so what follows them decides: "ttyUSB2" ends there and
  // comes before "ttyUSB02x". As plain text "ttyUSB10" would come before "ttyUSB2".
  const std::vector<std::string> expected = {"/dev/ttyACM0", "/dev/ttyACM1",   "/dev/ttyUSB1",
                                             "/dev/ttyUSB2", "/dev/ttyUSB02x", "/dev/ttyUSB10"};
  EXPECT_EQ(names, expected);
}

TEST(PortList, ScansDevicesThatOpenAndAddsTheGivenOnes) {
  test::ScratchFolder dir;
  Pty a, b;
  // Devices found by a pattern: two ttys and a plain file that is no serial port.
  ASSERT_EQ(symlink(a.Slave().c_str(), dir.File("ttyUSB10").c_str()), 0);
  // This name is found by the pattern and also given below, which makes it the case for listing a
  // device once.
  ASSERT_EQ(symlink(b.Slave().c_str(), dir.File("ttyUSB3").c_str()), 0);
  std::ofstream(dir.File("ttyUSB7")) << "not a tty";
  PortScan scan;
  scan.patterns = {dir.File("ttyUSB*")};
  // A given device is listed even when it does not open, and only once.
  scan.extraDevices = {dir.File("ttyUSB5"), dir.File("ttyUSB3")};
  // ttyUSB7 matches the pattern but is no tty, so it is missing; ttyUSB5 does not exist but was
  // given. Found and given names are sorted together, by the links' names and not their targets.
  const std::vector<std::string> expected = {dir.File("ttyUSB3"), dir.File("ttyUSB5"),
                                             dir.File("ttyUSB10")};
  EXPECT_EQ(ListSerialPorts(scan), expected);
}

TEST(PortList, PortOptionsTakeBothSpellingsInOrder) {
  // The unknown "-x" is passed over, and the last "--port" adds nothing, as no value follows it.
  EXPECT_EQ(PortOptions({"--port", "/dev/a", "-x", "--port=/dev/b", "--port"}),
            (std::vector<std::string>{"/dev/a", "/dev/b"}));
}

TEST(SerialLinkPorts, EachPortIsListedTwiceAndNumbersNameDevicesFromOne) {
  test::ScratchFolder dir;
  Pty a, b;
  ASSERT_EQ(symlink(a.Slave().c_str(), dir.File("gps7").c_str()), 0);
  ASSERT_EQ(symlink(b.Slave().c_str(), dir.File("gps3").c_str()), 0);
  QtMainThread main;
  SerialLink link(main, PortScan{{}, {dir.File("gps7"), dir.File("gps3")}, {}, {}});
  link.EnumeratePorts();
  const std::vector<std::string> expected = {dir.File("gps3"), dir.File("gps3"), dir.File("gps7"),
                                             dir.File("gps7")};
  EXPECT_EQ(link.PortList(), expected);

  struct Case {
    const char* text;
    std::string device;
  };
  // Numbers count devices, not entries of the doubled list: "2" is gps7, though the second entry
  // is gps3 again. Text that is neither number nor path means the first device, a number out of
  // range gives none, and a path is taken as it stands.
  const Case cases[] = {
      {"1", dir.File("gps3")},
      {"2", dir.File("gps7")},
      {"abc", dir.File("gps3")},
      {"", dir.File("gps3")},
      {"3", ""},
      {"0", ""},
      {"-1", ""},
      {"/dev/null", "/dev/null"},
  };
  for (const Case& c : cases) EXPECT_EQ(link.DeviceFor(c.text), c.device) << c.text;
}

}  // namespace
}  // namespace ordax
