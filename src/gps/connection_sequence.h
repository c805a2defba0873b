#pragma once

#include <QTimer>
#include <chrono>
#include <deque>
#include <string>

#include "engine/rally_state.h"
#include "gps/connection_view.h"
#include "gps/serial_link.h"

namespace ordax {

// Finds the receiver and configures it, on the main thread: the ButtonGps
// handler, the probe of PortList from the end with the 650 ms TimerComm per
// attempt, and the setup batch that turns the receiver to five RMC and GGA fixes
// a second. The posted messages of the reply parser arrive through OnMessage.
// The 100 ms settle waits (after opening the first port, before closing) are a
// single-shot timer, so the display refresh goes on meanwhile; the steps after
// a wait run when it ends, in the same order.
//
// A connected receiver that goes away (DeviceLostMsg: a USB receiver shaken
// loose) is waited for: the port is closed, GpsLinkLost raised, and the same
// device is opened again every 500 ms once it is there; when it opens, the
// line settles, GpsLinkLost is lowered and the 5 Hz setup runs again. Pressing
// "close" meanwhile ends the wait. GpsConnected stays raised throughout.
class ConnectionSequence {
 public:
  static constexpr int kProbeTimeoutMs = 650;
  static constexpr std::chrono::milliseconds kSettleTime{100};
  static constexpr std::chrono::milliseconds kReopenInterval{500};
  static constexpr const char* kSetup5Hz = "MTK_SET_5Hz";
  static constexpr const char* kProbeCommand = "PMTK605";
  // Lines are separated by "\n", the line break of a Qt message box.
  static const std::string kFailureText;
  static const char* const kSetup5HzBatch[10];

  ConnectionSequence(RallyState& state, SerialLink& link, ConnectionView& view);

  void ButtonGpsClick();
  void StartProbe();
  void TimerCommTimer();
  void OnFirmwareReceived();
  void OnQueueDrained();
  void RunSetupSteps();
  // The open device went away (DeviceLostMsg).
  void OnDeviceLost();
  // One attempt to open the lost device again.
  void ReopenTimerTimer();
  // QueueDrainedMsg, FirmwareMsg and DeviceLostMsg.
  void OnMessage(unsigned message);

  // The lines ShowLinkLine gets: the device's path follows.
  static constexpr const char* kLostLine = "GPS lost, waiting for ";
  static constexpr const char* kBackLine = "GPS back: ";

  const QTimer& TimerComm() const { return timerComm_; }
  const QTimer& SettleTimer() const { return settleTimer_; }
  const QTimer& ReopenTimer() const { return reopenTimer_; }
  const std::deque<std::string>& SetupSteps() const { return setupSteps_; }

 private:
  enum class AfterSettle { SendFirstProbe, ClosePort, RunSetup };

  void SendProbe();
  void SetGpsConnected(bool connected);
  void SetGpsLinkLost(bool lost);
  void Settle(AfterSettle next);
  void SettleTimerTimer();

  RallyState& state_;
  SerialLink& link_;
  ConnectionView& view_;
  QTimer timerComm_;
  QTimer settleTimer_;
  QTimer reopenTimer_;
  AfterSettle afterSettle_ = AfterSettle::SendFirstProbe;
  std::deque<std::string> setupSteps_;
  std::string lostDevice_;  // the device waited for; empty when none is
};

}  // namespace ordax
