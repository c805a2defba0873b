#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gps/com_rx_thread.h"
#include "gps/com_tx_thread.h"
#include "gps/command_queue.h"
#include "gps/gpsd_source.h"
#include "gps/main_thread.h"
#include "gps/mtk_reply_parser.h"
#include "gps/receive_path.h"
#include "gps/receiver_sniffer.h"
#include "platform/port_list.h"
#include "platform/serial_port.h"

namespace ordax {

// The one serial port to the receiver and its two worker threads. The main
// thread opens, closes and queues commands; the receive thread dispatches lines
// and replies; the transmit thread sends the head of the queue when asked.
//
// Ports are device paths. PortList holds each candidate device twice, in
// natural order, so that a probe working from the end tries the highest device
// first and every device twice. OpenPort also takes a port number, as the
// settings and the text rule of the port box know it: the text read as a whole
// number n (1 when it is not one, so "abc" is port 1) names the n-th device of
// the candidate list, counted from 1 in the same order ("1" the lowest device).
// A port text "gpsd:HOST:PORT" is a gpsd instead of a device: the same lines
// come from it, and nothing is ever written to it.
//
// While lines are held (HoldLines), what is received is neither shown nor
// processed, only watched by the sniffer: the sequence holds them while it is
// not yet sure the device is the receiver.
class SerialLink {
 public:
  using SentenceSink = ReceivePath::LineSink;
  using OpenObserver = std::function<void(const std::string& device, bool opened)>;

  static constexpr long kDefaultBps = 115200;
  static constexpr std::chrono::milliseconds kWriteTimeout{100};
  // How long "open" waits for a gpsd on localhost to greet it.
  static constexpr std::chrono::milliseconds kGpsdLookTime{300};

  SerialLink(MainThread& mainThread, PortScan scan);
  ~SerialLink();

  // GNSS talkers' lines, on the receive thread (the app binds SentenceProcessor::ProcessSentence).
  void SetSentenceSink(SentenceSink sink) { rx_.SetSentenceSink(std::move(sink)); }
  // The raw-sentence list of the GPS page; its Count() moves on with every
  // line kept.
  GpsLineList& GpsLines() { return rx_.Lines(); }
  // Told of every open attempt, on the calling thread; for diagnostics.
  void SetOpenObserver(OpenObserver observer) { openObserver_ = std::move(observer); }

  // Refills PortList, Devices and GpsdPorts.
  void EnumeratePorts();
  std::vector<std::string>& PortList() { return portList_; }
  // The candidate devices of the last EnumeratePorts, each once, in natural order.
  const std::vector<std::string>& Devices() const { return devices_; }
  // The gpsd port texts of the last EnumeratePorts: the one --gpsd named, or
  // the local one when it answered.
  const std::vector<std::string>& GpsdPorts() const { return gpsdPorts_; }
  const PortScan& Scan() const { return scan_; }

  // Opens `port` (a device path or a port number, see above) at the baud rate of
  // `bpsText` (115200 when it is not a whole number) and starts both threads.
  // True on success and when a port is already open.
  bool OpenPort(std::string_view port, std::string_view bpsText);
  // The same at `bps` bits per second.
  bool OpenPortAt(std::string_view port, long bps);
  // Stops both threads and closes the port; nothing while closed. Main thread
  // only.
  void ClosePort();
  bool IsOpen() const { return port_.IsOpen() || gpsd_.IsOpen(); }
  // The open port is a gpsd.
  bool IsGpsd() const { return gpsd_.IsOpen(); }
  // The device the open port is, as it was named when opened; empty while closed.
  const std::string& Device() const { return device_; }
  // The open device has gone away (unplugged): nothing more comes from it, and
  // DeviceLostMsg has been posted. False while closed.
  bool DeviceGone() const { return rxThread_ && rxThread_->DeviceGone(); }
  // The open port's descriptor, -1 ("none") while closed.
  int ComHandle() const { return gpsd_.IsOpen() ? gpsd_.Handle() : port_.Handle(); }
  // The device a port text names, empty when it names none.
  std::string DeviceFor(std::string_view port) const;

  // Frames `body` and writes it now; true when every byte was written. Nothing
  // is written to a gpsd.
  bool SendFrame(std::string_view body);
  CommandQueue& TxQueue() { return txQueue_; }
  // Asks the transmit thread to send the head of TxQueue; nothing while closed.
  void RaiseTxSendNow();

  void SetRxPause(bool pause) { rx_.SetRxPause(pause); }
  bool RxPause() const { return rx_.RxPause(); }

  void HoldLines(bool hold) { rx_.SetHeld(hold); }
  bool LinesHeld() const { return rx_.Held(); }

  MtkReplyParser& Replies() { return replies_; }
  ReceiverSniffer& Sniffer() { return sniffer_; }
  const ReceivePath& Receiver() const { return rx_; }

 private:
  MainThread& mainThread_;
  const PortScan scan_;
  OpenObserver openObserver_;
  std::vector<std::string> portList_;
  std::vector<std::string> devices_;
  std::vector<std::string> gpsdPorts_;
  SerialPort port_;
  GpsdSource gpsd_;
  std::string device_;
  CommandQueue txQueue_;
  MtkReplyParser replies_;
  ReceiverSniffer sniffer_;
  ReceivePath rx_;
  std::unique_ptr<TComRxThred> rxThread_;
  std::unique_ptr<TComTxThred> txThread_;
};

}  // namespace ordax
