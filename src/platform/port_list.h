#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ordax {

// Where the serial ports come from: USB virtual COM devices that open, plus the
// devices named on the command line with `--port DEVICE` (a simulator's pty, a
// built-in UART), which are listed whether or not they open at this moment.
struct PortScan {
  std::vector<std::string> patterns = {"/dev/ttyACM*", "/dev/ttyUSB*"};
  std::vector<std::string> extraDevices;
};

// The candidate devices, each once, in natural order ("/dev/ttyUSB2" before
// "/dev/ttyUSB10"), so that the last one is the "highest" port.
std::vector<std::string> ListSerialPorts(const PortScan& scan);

// Orders text with runs of digits compared by their value.
bool NaturalLess(std::string_view a, std::string_view b);

// Every value of `--port DEVICE` and `--port=DEVICE` in a command line, in order.
std::vector<std::string> PortOptions(const std::vector<std::string>& args);

}  // namespace ordax
