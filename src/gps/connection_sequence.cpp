#include "gps/connection_sequence.h"

#include <algorithm>

#include "engine/text.h"
#include "gps/ubx_message.h"
#include "platform/port_list.h"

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

namespace {

// The u-blox setup, in order; the first is the rate.
std::vector<std::string> UbxSetup() {
  return {ubx::CfgRate(200),
          ubx::CfgMsg(ubx::kNmeaGga, 1),
          ubx::CfgMsg(ubx::kNmeaRmc, 1),
          ubx::CfgMsg(ubx::kNmeaGll, 0),
          ubx::CfgMsg(ubx::kNmeaGsa, 0),
          ubx::CfgMsg(ubx::kNmeaGsv, 0),
          ubx::CfgMsg(ubx::kNmeaVtg, 0)};
}

}  // namespace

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
  // Precise as well: twenty windows must not add up to more than the search may take.
  listenTimer_.setSingleShot(true);
  listenTimer_.setTimerType(Qt::PreciseTimer);
  listenTimer_.callOnTimeout([this] { ListenTimerTimer(); });
  identifyTimer_.setSingleShot(true);
  identifyTimer_.callOnTimeout([this] { IdentifyTimerTimer(); });
  ubxTimer_.setSingleShot(true);
  ubxTimer_.callOnTimeout([this] { UbxStepDone(false); });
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
  if (afterSettle_ == AfterSettle::SendCheckProbe) {
    SendProbe();
    timerComm_.start(kProbeTimeoutMs);
    return;
  }
  link_.ClosePort();
  view_.SetButtonGpsCaption("open");
  view_.SetButtonDataPathEnabled(true);
}

void ConnectionSequence::StopTimers() {
  timerComm_.stop();
  settleTimer_.stop();
  reopenTimer_.stop();
  listenTimer_.stop();
  identifyTimer_.stop();
  ubxTimer_.stop();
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
    link_.HoldLines(false);
    link_.SetRxPause(false);
    view_.SetButtonDataPathEnabled(false);
    StartProbe();
    return;
  }
  // A wait for a lost receiver, and a check of a device meanwhile, end here too.
  StopTimers();
  phase_ = Phase::Idle;
  lostDevice_.clear();
  round_.clear();
  setupSteps_.clear();
  ubxSteps_.clear();
  SetGpsConnected(false);
  SetGpsLinkLost(false);
  link_.SetRxPause(true);
  view_.ShowReceiverKind("");
  view_.ShowSearchLine("");
  Settle(AfterSettle::ClosePort);
}

void ConnectionSequence::SendProbe() {
  link_.TxQueue().Append(kProbeCommand);
  link_.RaiseTxSendNow();
}

void ConnectionSequence::ShowProgress(const std::string& what) {
  ++searchStep_;
  view_.ShowSearchLine(what + " (" + std::to_string(searchStep_) + "/" +
                       std::to_string(searchSteps_) + ")");
}

void ConnectionSequence::StartProbe() {
  link_.EnumeratePorts();
  listen_ = ListenPlan(link_.Devices(), link_.GpsdPorts());
  listenNext_ = 0;
  unopenable_.clear();
  searchStep_ = 0;
  searchSteps_ = static_cast<int>(link_.PortList().size() + listen_.size());
  if (link_.PortList().empty() && listen_.empty()) {
    ShowFailure("no receiver port");
    view_.SetButtonDataPathEnabled(true);
    return;
  }
  view_.SetButtonGpsEnabled(false);
  if (link_.PortList().empty()) {
    StartListening();
    return;
  }
  phase_ = Phase::MtkProbe;
  ShowProgress("asking " + link_.PortList().back() + " for an MTK firmware");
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
  if (phase_ == Phase::CheckingMtk) {
    if (link_.Replies().FirmwareText().empty()) RejectCandidate();
    return;
  }
  if (phase_ != Phase::MtkProbe) return;
  if (!link_.Replies().FirmwareText().empty()) return;
  link_.ClosePort();
  std::vector<std::string>& ports = link_.PortList();
  if (!ports.empty()) ports.pop_back();
  if (ports.empty()) {
    StartListening();
    return;
  }
  link_.Replies().ClearFirmwareText();
  ShowProgress("asking " + ports.back() + " for an MTK firmware");
  if (link_.OpenPort(ports.back(), view_.EditBpsText())) SendProbe();
  timerComm_.start(kProbeTimeoutMs);
}

void ConnectionSequence::OnFirmwareReceived() {
  if (link_.Replies().FirmwareText().empty()) return;
  if (phase_ == Phase::CheckingMtk) {
    timerComm_.stop();
    settleTimer_.stop();
    AcceptCandidate();
    return;
  }
  // A reply that no probe asked for (a listened device that writes "$PMTK705")
  // connects nothing.
  if (phase_ != Phase::MtkProbe) return;
  timerComm_.stop();
  // A reply within the settle time needs no query after it.
  if (afterSettle_ == AfterSettle::SendFirstProbe) settleTimer_.stop();
  found_ = {ReceiverKind::Mtk, link_.Device(), 0, {}};
  {
    long long bps = SerialLink::kDefaultBps;
    if (!ReadInteger(view_.EditBpsText(), bps)) bps = SerialLink::kDefaultBps;
    found_.Bps = static_cast<long>(bps);
  }
  phase_ = Phase::Connected;
  SetGpsConnected(true);
  view_.SetButtonGpsCaption("close");
  view_.SetButtonGpsEnabled(true);
  view_.ShowReceiverKind(ReceiverKindText(found_));
  view_.ShowSearchLine(ReceiverPlaceText(found_));
  RunSetupSteps();
}

void ConnectionSequence::OnQueueDrained() {
  // Only the receiver taken is set up, whatever "$PMTK001" another device sends.
  if (phase_ != Phase::Connected) return;
  RunSetupSteps();
}

void ConnectionSequence::RunSetupSteps() {
  if (setupSteps_.empty()) return;
  const std::string step = setupSteps_.front();
  setupSteps_.pop_front();
  if (step == kSetup5Hz) {
    if (view_.MtkGlonass()) link_.TxQueue().Append(kGlonassCommand);
    for (const char* body : kSetup5HzBatch) link_.TxQueue().Append(body);
    link_.RaiseTxSendNow();
  }
}

// --- Listening ---------------------------------------------------------------

void ConnectionSequence::StartListening() {
  phase_ = Phase::Listening;
  NextListen();
}

void ConnectionSequence::NextListen() {
  while (listenNext_ < listen_.size()) {
    const ListenAttempt& attempt = listen_[listenNext_++];
    if (IsGpsdPort(attempt.Port)) {
      ShowProgress("listening to " + PortText(attempt.Port));
    } else {
      ShowProgress("listening on " + attempt.Port + " at " + std::to_string(attempt.Bps) + " baud");
    }
    // A device that did not open costs no more time at its other speeds.
    if (unopenable_.count(attempt.Port)) continue;
    if (!link_.OpenPortAt(attempt.Port, attempt.Bps)) {
      unopenable_.insert(attempt.Port);
      continue;
    }
    link_.HoldLines(true);
    link_.Sniffer().Listen();
    listenTimer_.start(IsGpsdPort(attempt.Port) ? kGpsdListenTime : kListenTime);
    return;
  }
  SearchFailed();
}

void ConnectionSequence::SearchFailed() {
  phase_ = Phase::Idle;
  link_.HoldLines(false);
  view_.SetButtonGpsEnabled(true);
  ShowFailure("no receiver found");
  view_.SetButtonDataPathEnabled(true);
}

void ConnectionSequence::ShowFailure(const std::string& line) {
  // A port the user may not open is said where the co-driver looks, not only
  // on stderr: the page's line and the message, with what to do about it.
  const std::vector<std::string> refused = ListRefusedPorts(link_.Scan());
  if (refused.empty()) {
    view_.ShowSearchLine(line);
    view_.ShowConfirmation(kFailureText);
    return;
  }
  view_.ShowSearchLine(PortRefusedText(refused.back()));
  std::string message = kFailureText + "\n";
  for (const std::string& port : refused) message += "\n" + PortRefusedText(port);
  view_.ShowConfirmation(message + "\n" + kDialoutAdvice);
}

void ConnectionSequence::ListenTimerTimer() {
  if (phase_ == Phase::CheckingListen) {
    RejectCandidate();
    return;
  }
  if (phase_ != Phase::Listening) return;
  link_.Sniffer().StopListening();
  link_.ClosePort();
  NextListen();
}

void ConnectionSequence::OnListened() {
  // Stale news of a port closed since finds the sniffer listening afresh.
  const ReceiverSniffer::Seen seen = link_.Sniffer().Snapshot();
  if (!seen.Satisfied) return;
  if (phase_ == Phase::CheckingListen) {
    listenTimer_.stop();
    AcceptCandidate();
    return;
  }
  if (phase_ != Phase::Listening) return;
  listenTimer_.stop();
  link_.Sniffer().StopListening();
  const ListenAttempt& attempt = listen_[listenNext_ - 1];
  found_ = {ReceiverKind::Nmea, attempt.Port, attempt.Bps, {}};
  if (IsGpsdPort(attempt.Port)) {
    Connect(ReceiverKind::Gpsd);
  } else if (seen.UbloxBanner || seen.Ubx) {
    Connect(ReceiverKind::Ublox);
  } else {
    // The one thing sent to a receiver found by listening: the u-blox question.
    phase_ = Phase::Identifying;
    view_.ShowSearchLine("asking " + attempt.Port + " whether it is a u-blox");
    link_.TxQueue().Append(ubx::MonVerPoll());
    link_.RaiseTxSendNow();
    identifyTimer_.start(kUbxAnswerTime);
  }
}

void ConnectionSequence::IdentifyTimerTimer() {
  if (phase_ != Phase::Identifying) return;
  if (link_.DeviceGone()) {
    link_.ClosePort();
    phase_ = Phase::Listening;
    NextListen();
    return;
  }
  Connect(link_.Sniffer().Snapshot().Ubx ? ReceiverKind::Ublox : ReceiverKind::Nmea);
}

void ConnectionSequence::Connect(ReceiverKind kind) {
  identifyTimer_.stop();
  found_.Kind = kind;
  found_.Talkers = link_.Sniffer().Snapshot().Talkers;
  phase_ = Phase::Connected;
  // The MTK batch is for an MTK only, whatever "$PMTK001" a device may send.
  setupSteps_.clear();
  SetGpsConnected(true);
  view_.SetButtonGpsCaption("close");
  view_.SetButtonGpsEnabled(true);
  link_.HoldLines(false);
  view_.ShowReceiverKind(ReceiverKindText(found_));
  view_.ShowSearchLine(ReceiverPlaceText(found_));
  if (kind == ReceiverKind::Ublox) StartUbxSetup();
}

// --- u-blox setup --------------------------------------------------------------

void ConnectionSequence::StartUbxSetup() {
  ubxSteps_ = UbxSetup();
  ubxNext_ = 0;
  rateRefused_ = false;
  messagesRefused_ = 0;
  SendNextUbx();
}

void ConnectionSequence::SendNextUbx() {
  if (ubxNext_ >= ubxSteps_.size()) {
    std::string line = ReceiverPlaceText(found_);
    line += rateRefused_ ? ": refused 5 fixes a second, keeps its own rate" : ": 5 fixes a second";
    if (messagesRefused_ > 0) line += ", refused to send RMC and GGA only";
    view_.ShowSearchLine(line);
    ubxSteps_.clear();
    return;
  }
  link_.Sniffer().TakeAcks();  // late answers to a command given up on
  link_.TxQueue().Append(ubxSteps_[ubxNext_]);
  link_.RaiseTxSendNow();
  ubxTimer_.start(kUbxAnswerTime);
}

void ConnectionSequence::OnUbxReply() {
  if (phase_ == Phase::Identifying) {
    if (link_.Sniffer().Snapshot().Ubx) Connect(ReceiverKind::Ublox);
    return;
  }
  if (phase_ != Phase::Connected || ubxNext_ >= ubxSteps_.size()) return;
  const uint8_t id = static_cast<uint8_t>(ubxSteps_[ubxNext_][3]);
  for (const ReceiverSniffer::Ack& ack : link_.Sniffer().TakeAcks()) {
    if (ack.Class == ubx::kClassCfg && ack.Id == id) {
      UbxStepDone(ack.Accepted);
      return;
    }
  }
}

void ConnectionSequence::UbxStepDone(bool accepted) {
  ubxTimer_.stop();
  if (phase_ != Phase::Connected || ubxNext_ >= ubxSteps_.size()) return;
  if (!accepted) {
    if (ubxNext_ == 0) {
      rateRefused_ = true;
    } else {
      ++messagesRefused_;
    }
  }
  ++ubxNext_;
  SendNextUbx();
}

// --- Lost and found again ----------------------------------------------------

void ConnectionSequence::OnDeviceLost() {
  // A message of a port closed since, or a device lost while probing (the
  // probe's time-out moves on) or while closing: nothing to wait for.
  if (!link_.DeviceGone()) return;
  if (phase_ == Phase::CheckingMtk || phase_ == Phase::CheckingListen) {
    RejectCandidate();
    return;
  }
  {
    const FixGuard guard(state_);
    if (!state_.GpsConnected) return;
    state_.GpsLinkLost = true;
  }
  StopTimers();
  ubxSteps_.clear();
  // The talkers it had are what a device found by listening must show again.
  const std::vector<std::string> talkers = link_.Sniffer().Snapshot().Talkers;
  if (!talkers.empty()) found_.Talkers = talkers;
  lostDevice_ = link_.Device();
  link_.ClosePort();
  view_.ShowLinkLine(kLostLine + lostDevice_);
  phase_ = Phase::Lost;
  if (found_.Kind == ReceiverKind::Mtk) {
    setupSteps_.assign(1, kSetup5Hz);
  } else {
    setupSteps_.clear();
  }
  round_.clear();
  rejected_.clear();
  unopenable_.clear();
  reopenTimer_.start(kReopenInterval);
}

std::deque<std::string> ConnectionSequence::ReopenRound() const {
  std::deque<std::string> round = {lostDevice_};
  // A receiver behind gpsd comes back through the same gpsd only.
  if (found_.Kind == ReceiverKind::Gpsd) return round;
  const std::vector<std::string> present = ListPresentPorts(link_.Scan());
  for (auto device = present.rbegin(); device != present.rend(); ++device) {
    if (*device != lostDevice_ && !unopenable_.count(*device)) round.push_back(*device);
  }
  return round;
}

void ConnectionSequence::ReopenTimerTimer() {
  if (phase_ != Phase::Lost || lostDevice_.empty()) return;
  if (round_.empty()) round_ = ReopenRound();
  while (!round_.empty()) {
    const std::string port = round_.front();
    round_.pop_front();
    // Looked for quietly: an absent device is no failure to report twice a second.
    if (!IsGpsdPort(port) && !SerialPort::Present(port)) continue;
    if (!link_.OpenPortAt(port, found_.Bps)) {
      if (port != lostDevice_) unopenable_.insert(port);
      continue;
    }
    StartCheck();
    return;
  }
  reopenTimer_.start(kReopenInterval);
}

void ConnectionSequence::StartCheck() {
  // Nothing it sends is shown or taken until it has passed.
  link_.HoldLines(true);
  if (found_.Kind == ReceiverKind::Mtk) {
    phase_ = Phase::CheckingMtk;
    link_.Replies().ClearFirmwareText();
    // A receiver just plugged in gets the same settle time as the first probe.
    Settle(AfterSettle::SendCheckProbe);
    return;
  }
  phase_ = Phase::CheckingListen;
  link_.Sniffer().Listen(found_.Talkers);
  listenTimer_.start(found_.Kind == ReceiverKind::Gpsd ? kGpsdListenTime : kListenTime);
}

void ConnectionSequence::AcceptCandidate() {
  const std::string port = link_.Device();
  link_.Sniffer().StopListening();
  view_.ShowLinkLine(kBackLine + port);
  lostDevice_.clear();
  round_.clear();
  found_.Port = port;
  phase_ = Phase::Connected;
  SetGpsLinkLost(false);
  link_.HoldLines(false);
  view_.ShowSearchLine(ReceiverPlaceText(found_));
  if (found_.Kind == ReceiverKind::Mtk) RunSetupSteps();
  if (found_.Kind == ReceiverKind::Ublox) StartUbxSetup();
}

void ConnectionSequence::RejectCandidate() {
  timerComm_.stop();
  settleTimer_.stop();
  listenTimer_.stop();
  const std::string port = link_.Device();
  link_.Sniffer().StopListening();
  link_.ClosePort();
  if (rejected_.insert(port).second) {
    view_.ShowLinkLine((IsGpsdPort(port) ? kNothingFromLine : kNotTheReceiverLine) + port);
  }
  phase_ = Phase::Lost;
  ReopenTimerTimer();
}

void ConnectionSequence::OnMessage(unsigned message) {
  if (message == FirmwareMsg) {
    OnFirmwareReceived();
  } else if (message == QueueDrainedMsg) {
    OnQueueDrained();
  } else if (message == DeviceLostMsg) {
    OnDeviceLost();
  } else if (message == ListenedMsg) {
    OnListened();
  } else if (message == UbxReplyMsg) {
    OnUbxReply();
  }
}

}  // namespace ordax
