#include "gps/connection_sequence.h"

namespace ordax {

const std::string ConnectionSequence::kFailureText =
    "GPSとの接続に失敗しました。\n"
    "GPSの電源、USBケーブル接続を確認してください。\n"
    "あるいは、GPSの電源を入れ直してください。";

const char* const ConnectionSequence::kSetup5HzBatch[10] = {
    "PMTK182,1,2,8004107D",                           // logger: record format
    "PMTK182,1,3,10",                                 // logger: time interval
    "PMTK182,1,4,0",                                  // logger: distance interval
    "PMTK182,1,5,0",                                  // logger: speed interval
    "PMTK182,1,6,2",                                  // logger: recording method
    "PMTK300,200,0,0,0,0",                            // a fix every 200 ms
    "PMTK301,2",                                      // DGPS from SBAS
    "PMTK313,1",                                      // SBAS search on
    "PMTK330,0",                                      // datum WGS84
    "PMTK314,0,1,0,1,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0",  // RMC and GGA on every fix
};

ConnectionSequence::ConnectionSequence(RallyState& state, SerialLink& link, ConnectionView& view)
    : state_(state), link_(link), view_(view) {
  timerComm_.setSingleShot(true);
  timerComm_.callOnTimeout([this] { TimerCommTimer(); });
  // A precise timer never fires early: the line gets its whole settle time.
  settleTimer_.setSingleShot(true);
  settleTimer_.setTimerType(Qt::PreciseTimer);
  settleTimer_.callOnTimeout([this] { SettleTimerTimer(); });
  reopenTimer_.setSingleShot(true);
  reopenTimer_.callOnTimeout([this] { ReopenTimerTimer(); });
}

void ConnectionSequence::Settle(AfterSettle next) {
  afterSettle_ = next;
  settleTimer_.start(kSettleTime);
}

void ConnectionSequence::SettleTimerTimer() {
  if (afterSettle_ == AfterSettle::SendFirstProbe) {
    SendProbe();
    timerComm_.start(kProbeTimeoutMs);
    return;
  }
  if (afterSettle_ == AfterSettle::RunSetup) {
    SetGpsLinkLost(false);
    RunSetupSteps();
    return;
  }
  link_.ClosePort();
  view_.SetButtonGpsCaption("open");
  view_.SetButtonDataPathEnabled(true);
}

void ConnectionSequence::SetGpsConnected(bool connected) {
  const FixGuard guard(state_);
  state_.GpsConnected = connected;
}

void ConnectionSequence::SetGpsLinkLost(bool lost) {
  const FixGuard guard(state_);
  state_.GpsLinkLost = lost;
}

void ConnectionSequence::ButtonGpsClick() {
  if (view_.ButtonGpsCaption() == "open") {
    setupSteps_.assign(1, kSetup5Hz);
    link_.SetRxPause(false);
    view_.SetButtonDataPathEnabled(false);
    StartProbe();
    return;
  }
  // A wait for a lost receiver ends here too.
  reopenTimer_.stop();
  lostDevice_.clear();
  setupSteps_.clear();
  SetGpsConnected(false);
  SetGpsLinkLost(false);
  link_.SetRxPause(true);
  Settle(AfterSettle::ClosePort);
}

void ConnectionSequence::SendProbe() {
  link_.TxQueue().Append(kProbeCommand);
  link_.RaiseTxSendNow();
}

void ConnectionSequence::StartProbe() {
  link_.EnumeratePorts();
  if (link_.PortList().empty()) {
    view_.ShowConfirmation(kFailureText);
    view_.SetButtonDataPathEnabled(true);
    return;
  }
  view_.SetButtonGpsEnabled(false);
  link_.Replies().ClearFirmwareText();
  if (link_.OpenPort(link_.PortList().back(), view_.EditBpsText())) {
    // Lets the receiver's line settle before the first query; the time-out
    // starts after the query.
    Settle(AfterSettle::SendFirstProbe);
    return;
  }
  timerComm_.start(kProbeTimeoutMs);
}

void ConnectionSequence::TimerCommTimer() {
  timerComm_.stop();
  if (!link_.Replies().FirmwareText().empty()) return;
  link_.ClosePort();
  std::vector<std::string>& ports = link_.PortList();
  if (!ports.empty()) ports.pop_back();
  if (ports.empty()) {
    view_.SetButtonGpsEnabled(true);
    view_.ShowConfirmation(kFailureText);
    view_.SetButtonDataPathEnabled(true);
    return;
  }
  link_.Replies().ClearFirmwareText();
  if (link_.OpenPort(ports.back(), view_.EditBpsText())) SendProbe();
  timerComm_.start(kProbeTimeoutMs);
}

void ConnectionSequence::OnFirmwareReceived() {
  if (link_.Replies().FirmwareText().empty()) return;
  timerComm_.stop();
  // A reply within the settle time needs no query after it.
  if (afterSettle_ == AfterSettle::SendFirstProbe) settleTimer_.stop();
  SetGpsConnected(true);
  view_.SetButtonGpsCaption("close");
  view_.SetButtonGpsEnabled(true);
  RunSetupSteps();
}

void ConnectionSequence::OnQueueDrained() {
  RunSetupSteps();
}

void ConnectionSequence::RunSetupSteps() {
  if (setupSteps_.empty()) return;
  const std::string step = setupSteps_.front();
  setupSteps_.pop_front();
  if (step == kSetup5Hz) {
    for (const char* body : kSetup5HzBatch) link_.TxQueue().Append(body);
    link_.RaiseTxSendNow();
  }
}

void ConnectionSequence::OnDeviceLost() {
  // A message of a port closed since, or a device lost while probing (the
  // probe's time-out moves on) or while closing: nothing to wait for.
  if (!link_.DeviceGone()) return;
  {
    const FixGuard guard(state_);
    if (!state_.GpsConnected) return;
    state_.GpsLinkLost = true;
  }
  // Lost again before the setup of the last reopening ran.
  if (afterSettle_ == AfterSettle::RunSetup) settleTimer_.stop();
  lostDevice_ = link_.Device();
  link_.ClosePort();
  view_.ShowLinkLine(kLostLine + lostDevice_);
  setupSteps_.assign(1, kSetup5Hz);
  reopenTimer_.start(kReopenInterval);
}

void ConnectionSequence::ReopenTimerTimer() {
  if (lostDevice_.empty()) return;
  // Looked for quietly: an absent device is no failure to report twice a second.
  if (!SerialPort::Present(lostDevice_) || !link_.OpenPort(lostDevice_, view_.EditBpsText())) {
    reopenTimer_.start(kReopenInterval);
    return;
  }
  view_.ShowLinkLine(kBackLine + lostDevice_);
  lostDevice_.clear();
  // A receiver just plugged in gets the same settle time as the first probe.
  Settle(AfterSettle::RunSetup);
}

void ConnectionSequence::OnMessage(unsigned message) {
  if (message == FirmwareMsg) {
    OnFirmwareReceived();
  } else if (message == QueueDrainedMsg) {
    OnQueueDrained();
  } else if (message == DeviceLostMsg) {
    OnDeviceLost();
  }
}

}  // namespace ordax
