/*
 * Orders the places to listen for a receiver and words the result for display. ListenPlan only
 * builds the list; the three text functions depend on nothing but their arguments.
 */
#include "gps/search_plan.h"

#include "gps/gpsd_source.h"

namespace ordax {

std::vector<ListenAttempt> ListenPlan(const std::vector<std::string>& devices,
                                      const std::vector<std::string>& gpsdPorts) {
  std::vector<ListenAttempt> plan;
  for (const std::string& port : gpsdPorts) plan.push_back({port, 0});
  // Reversed because the devices come lowest first. With one gpsd and devices A and B, the plan
  // has 1 + 2 * 5 = 11 attempts: the gpsd, B at all five speeds, then A.
  for (auto device = devices.rbegin(); device != devices.rend(); ++device) {
    for (long bps : kListenBauds) plan.push_back({*device, bps});
  }
  return plan;
}

std::string ReceiverKindText(const FoundReceiver& found) {
  switch (found.Kind) {
    case ReceiverKind::Mtk:
      return "MTK";
    case ReceiverKind::Ublox:
      return "u-blox";
    case ReceiverKind::Gpsd:
      return "gpsd";
    case ReceiverKind::Nmea:
      break;
  }
  return "NMEA " + std::to_string(found.Bps);
}

std::string PortText(const std::string& port) {
  // Cutting the prefix turns "gpsd:localhost:2947" into "gpsd at localhost:2947".
  if (IsGpsdPort(port)) return "gpsd at " + port.substr(kGpsdPortPrefix.size());
  return port;
}

std::string ReceiverPlaceText(const FoundReceiver& found) {
  switch (found.Kind) {
    case ReceiverKind::Mtk:
      return "MTK on " + found.Port;
    case ReceiverKind::Gpsd:
      return PortText(found.Port);
    case ReceiverKind::Ublox:
      return "u-blox on " + found.Port + " at " + std::to_string(found.Bps) + " baud";
    case ReceiverKind::Nmea:
      break;
  }
  return "NMEA on " + found.Port + " at " + std::to_string(found.Bps) + " baud";
}

}  // namespace ordax
