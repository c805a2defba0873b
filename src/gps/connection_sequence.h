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
class ConnectionSequence {
 public:
  static constexpr int kProbeTimeoutMs = 650;
  static constexpr std::chrono::milliseconds kSettleTime{100};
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
  // QueueDrainedMsg and FirmwareMsg.
  void OnMessage(unsigned message);

  const QTimer& TimerComm() const { return timerComm_; }
  const QTimer& SettleTimer() const { return settleTimer_; }
  const std::deque<std::string>& SetupSteps() const { return setupSteps_; }

 private:
  enum class AfterSettle { SendFirstProbe, ClosePort };

  void SendProbe();
  void SetGpsConnected(bool connected);
  void Settle(AfterSettle next);
  void SettleTimerTimer();

  RallyState& state_;
  SerialLink& link_;
  ConnectionView& view_;
  QTimer timerComm_;
  QTimer settleTimer_;
  AfterSettle afterSettle_ = AfterSettle::SendFirstProbe;
  std::deque<std::string> setupSteps_;
};

}  // namespace ordax
