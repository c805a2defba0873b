#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ordax {

// Where the serial ports come from: USB virtual COM devices that open, plus the
// devices named on the command line with `--port DEVICE` (a simulator's pty, a
// built-in UART), which are listed whether or not they open at this moment.
//
// A gpsd is a source as well: `gpsd` ("HOST[:PORT]", from --gpsd) is always
// listed; otherwise `localGpsd` is listed when a gpsd answers there. Empty
// looks for none.
struct PortScan {
  std::vector<std::string> patterns = {"/dev/ttyACM*", "/dev/ttyUSB*"};
  std::vector<std::string> extraDevices;
  std::string gpsd;
  std::string localGpsd = "localhost:2947";
};

// The candidate devices, each once, in natural order ("/dev/ttyUSB2" before
// "/dev/ttyUSB10"), so that the last one is the "highest" port.
std::vector<std::string> ListSerialPorts(const PortScan& scan);

// The same candidates without opening them, those that exist now: for looking
// again and again, quietly, while a lost receiver is waited for.
std::vector<std::string> ListPresentPorts(const PortScan& scan);

// The candidates that are there but that this user may not open (a receiver's
// device outside the dialout group), in the same order.
std::vector<std::string> ListRefusedPorts(const PortScan& scan);

// What the window says of such a port, "cannot open /dev/ttyUSB0: Permission
// denied", and what to do about it: the words of the README's Permissions
// section (a test holds the two together).
std::string PortRefusedText(const std::string& device);
extern const char* const kDialoutAdvice;

// Orders text with runs of digits compared by their value.
bool NaturalLess(std::string_view a, std::string_view b);

// Every value of `--port DEVICE` and `--port=DEVICE` in a command line, in order.
std::vector<std::string> PortOptions(const std::vector<std::string>& args);

}  // namespace ordax
