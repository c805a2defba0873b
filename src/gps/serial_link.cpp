/*
 * Runs one link over either a serial device or a gpsd, both used as a ByteStream. OpenPortAt
 * resolves the port text, opens the stream, resets the receive state and then starts the two
 * threads; ClosePort ends the threads before it closes anything they use. The receive thread gets
 * rx_, which passes MTK lines to replies_, and a tap that feeds sniffer_. Commands from the
 * transmit thread and from replies_ go out through SendFrame.
 */
#include "gps/serial_link.h"

#include "engine/text.h"
#include "gps/command_frame.h"

namespace ordax {

SerialLink::SerialLink(MainThread& mainThread, PortScan scan)
    : mainThread_(mainThread),
      scan_(std::move(scan)),
      replies_(
          txQueue_, [this](std::string_view body) { return SendFrame(body); }, mainThread),
      sniffer_(mainThread) {
  rx_.SetMtkSink([this](std::string_view line) { replies_.ParseMtkReply(line); });
}

SerialLink::~SerialLink() {
  ClosePort();
}

void SerialLink::EnumeratePorts() {
  portList_.clear();
  devices_ = ListSerialPorts(scan_);
  for (const std::string& device : devices_) {
    portList_.push_back(device);
    portList_.push_back(device);
  }
  gpsdPorts_.clear();
  // A configured gpsd is listed without being tried, and the local one is then not looked for.
  if (!scan_.gpsd.empty()) {
    gpsdPorts_.push_back(std::string(kGpsdPortPrefix) + scan_.gpsd);
  } else if (!scan_.localGpsd.empty() && GpsdAnswers(scan_.localGpsd, kGpsdLookTime)) {
    gpsdPorts_.push_back(std::string(kGpsdPortPrefix) + scan_.localGpsd);
  }
}

std::string SerialLink::DeviceFor(std::string_view port) const {
  if (IsGpsdPort(port) || port.find('/') != std::string_view::npos) return std::string(port);
  long long n = 1;
  if (!ReadInteger(port, n)) n = 1;
  // Scans afresh, so a number can name a device plugged in since the last EnumeratePorts. With two
  // devices "2" gives the second; "0" and "3" give an empty string.
  const std::vector<std::string> devices = ListSerialPorts(scan_);
  if (n < 1 || static_cast<unsigned long long>(n) > devices.size()) return {};
  return devices[static_cast<std::size_t>(n - 1)];
}

bool SerialLink::OpenPort(std::string_view port, std::string_view bpsText) {
  long long bps = kDefaultBps;
  if (!ReadInteger(bpsText, bps)) bps = kDefaultBps;
  return OpenPortAt(port, static_cast<long>(bps));
}

bool SerialLink::OpenPortAt(std::string_view port, long bps) {
  // An open link stays on its present port, whatever `port` and `bps` ask for.
  if (IsOpen()) return true;
  const std::string device = DeviceFor(port);
  bool opened = false;
  ByteStream* stream = &port_;
  if (IsGpsdPort(device)) {
    opened = gpsd_.Open(device);
    stream = &gpsd_;
  } else {
    opened = !device.empty() && port_.Open(device, bps);
  }
  if (openObserver_) openObserver_(device.empty() ? std::string(port) : device, opened);
  if (!opened) return false;

  device_ = device;
  txQueue_.Create();
  // Both are reset before the receive thread exists, because from its start on it feeds them.
  rx_.Resync();
  sniffer_.Reset();
  // The loss is only posted: ClosePort joins the receive thread, so it cannot run on that thread.
  rxThread_ = std::make_unique<TComRxThred>(
      *stream, rx_, [this] { mainThread_.Post(DeviceLostMsg); },
      [this](const char* bytes, std::size_t count) { sniffer_.Feed(bytes, count); });
  txThread_ = std::make_unique<TComTxThred>(
      txQueue_, [this](std::string_view body) { return SendFrame(body); });
  rxThread_->Start();
  txThread_->Start();
  return true;
}

void SerialLink::ClosePort() {
  if (!IsOpen()) return;
  // The receive thread never waits for this one, so joining it cannot deadlock.
  rxThread_.reset();
  txThread_.reset();
  txQueue_.Discard();
  port_.Close();
  gpsd_.Close();
  device_.clear();
}

bool SerialLink::SendFrame(std::string_view body) {
  if (gpsd_.IsOpen()) return false;
  const std::string frame = FrameCommand(body);
  // A partial write counts as a failure.
  return port_.Write(frame.data(), frame.size(), kWriteTimeout) == frame.size();
}

void SerialLink::RaiseTxSendNow() {
  if (txThread_) txThread_->RaiseTxSendNow();
}

}  // namespace ordax
