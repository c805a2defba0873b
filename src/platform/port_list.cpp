/*
 * Lists serial devices found by glob patterns or named as extras. ListSerialPorts and
 * ListPresentPorts both collect, sort with NaturalLess and then drop duplicates; they differ in
 * that the first tries to open each pattern match, while the second opens nothing.
 * ListRefusedPorts narrows the second list by an access check.
 */
#include "platform/port_list.h"

#include <fcntl.h>
#include <glob.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/serial_port.h"

namespace ordax {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      std::size_t ei = i;
      std::size_t ej = j;
      while (ei < a.size() && IsDigit(a[ei])) ++ei;
      while (ej < b.size() && IsDigit(b[ej])) ++ej;
      // Compare the runs by value: strip leading zeros, then longer is larger.
      std::size_t si = i;
      std::size_t sj = j;
      while (si + 1 < ei && a[si] == '0') ++si;
      while (sj + 1 < ej && b[sj] == '0') ++sj;
      // Stripping leaves at least one digit, so "000" compares as "0". The digits are never turned
      // into a number, so a run of any length works: "2" comes before "10" because it is shorter.
      const std::string_view ra = a.substr(si, ei - si);
      const std::string_view rb = b.substr(sj, ej - sj);
      if (ra.size() != rb.size()) return ra.size() < rb.size();
      if (ra != rb) return ra < rb;
      // Equal values with different zeros, such as "7" and "07", go shorter first. Only identical
      // texts then compare as equal, which keeps duplicates side by side for std::unique.
      if (ei - i != ej - j) return ei - i < ej - j;
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  // No difference was found up to the end of one text, so the one that is used up comes first; two
  // equal texts give false, as std::sort requires.
  return a.size() - i < b.size() - j;
}

std::vector<std::string> ListSerialPorts(const PortScan& scan) {
  std::vector<std::string> ports;
  for (const std::string& pattern : scan.patterns) {
    glob_t g{};
    if (glob(pattern.c_str(), 0, nullptr, &g) == 0) {
      for (std::size_t k = 0; k < g.gl_pathc; ++k) {
        const std::string device = g.gl_pathv[k];
        if (SerialPort::CanOpen(device)) ports.push_back(device);
      }
    }
    globfree(&g);
  }
  // Extras are taken without a trial, so one that does not open now is still listed.
  for (const std::string& device : scan.extraDevices) {
    if (!device.empty()) ports.push_back(device);
  }
  std::sort(ports.begin(), ports.end(),
            [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  // std::unique drops only neighbours, so it needs the sort. A device that matches a pattern and
  // is also an extra would otherwise appear twice.
  ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
  return ports;
}

std::vector<std::string> ListPresentPorts(const PortScan& scan) {
  std::vector<std::string> ports;
  for (const std::string& pattern : scan.patterns) {
    glob_t g{};
    if (glob(pattern.c_str(), 0, nullptr, &g) == 0) {
      for (std::size_t k = 0; k < g.gl_pathc; ++k) ports.emplace_back(g.gl_pathv[k]);
    }
    globfree(&g);
  }
  for (const std::string& device : scan.extraDevices) {
    if (!device.empty() && SerialPort::Present(device)) ports.push_back(device);
  }
  std::sort(ports.begin(), ports.end(),
            [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
  return ports;
}

std::vector<std::string> ListRefusedPorts(const PortScan& scan) {
  std::vector<std::string> refused;
  for (const std::string& device : ListPresentPorts(scan)) {
    // AT_EACCESS checks with the effective user, as open() does. Other errors, such as ENOENT for
    // a device unplugged since the listing, are no refusal.
    if (::faccessat(AT_FDCWD, device.c_str(), R_OK | W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM)) {
      refused.push_back(device);
    }
  }
  return refused;
}

const char* const kDialoutAdvice =
    "Add the user to the dialout group and log in again:\nsudo usermod -aG dialout \"$USER\"";

std::string PortRefusedText(const std::string& device) {
  return "cannot open " + device + ": Permission denied";
}

std::vector<std::string> PortOptions(const std::vector<std::string>& args) {
  std::vector<std::string> devices;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    // The value is skipped by ++k, so it is never read as an option itself. A last "--port"
    // without a value matches neither branch and is ignored.
    if (a == "--port" && k + 1 < args.size()) {
      devices.push_back(args[++k]);
    } else if (a.rfind("--port=", 0) == 0) {
      devices.push_back(a.substr(7));
    }
  }
  return devices;
}

}  // namespace ordax
