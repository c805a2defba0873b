#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace ordax {

// After the MTK probe has found nothing, "open" listens on each candidate in
// turn: each gpsd, then each device from the highest down, at these speeds in
// this order.
constexpr long kListenBauds[] = {115200, 9600, 38400, 57600, 4800};

struct ListenAttempt {
  std::string Port;  // a device path or a gpsd port text
  long Bps = 0;      // 0 for a gpsd
};

// `devices` in natural order, as SerialLink::Devices gives them.
std::vector<ListenAttempt> ListenPlan(const std::vector<std::string>& devices,
                                      const std::vector<std::string>& gpsdPorts);

enum class ReceiverKind { Mtk, Ublox, Nmea, Gpsd };

// What the search found, and what the reopen after a hang-up checks again.
struct FoundReceiver {
  ReceiverKind Kind = ReceiverKind::Mtk;
  std::string Port;
  long Bps = 0;
  // The talkers of its RMC and GGA ("GP", "GN"), as far as they were seen.
  std::vector<std::string> Talkers;
};

// The header's short name: "MTK", "u-blox", "NMEA 9600", "gpsd".
std::string ReceiverKindText(const FoundReceiver& found);
// Where it is, for the GPS page: "u-blox on /dev/ttyACM0 at 9600 baud",
// "MTK on /dev/ttyUSB0", "gpsd at localhost:2947".
std::string ReceiverPlaceText(const FoundReceiver& found);
// A port text as the GPS page names it: the device, or "gpsd at HOST:PORT".
std::string PortText(const std::string& port);

}  // namespace ordax
