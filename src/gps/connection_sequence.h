#pragma once

#include <QTimer>
#include <chrono>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/rally_state.h"
#include "gps/connection_view.h"
#include "gps/search_plan.h"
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
// When no port answers the MTK question, the search listens: each gpsd, then
// each device from the highest down at every speed of kListenBauds, for
// kListenTime each, sending nothing, until two whole NMEA lines arrive. A
// device found so is asked once whether it is a u-blox (UBX-MON-VER), unless
// its banner said so already; a u-blox is set to 5 Hz with RMC and GGA, each
// command checked by its acknowledgement. Any other receiver is left as it
// is. Until a device is taken its lines are held: neither shown nor processed.
//
// A connected receiver that goes away (DeviceLostMsg: a USB receiver shaken
// loose, gpsd ended) is waited for: the port is closed, GpsLinkLost raised,
// and every 500 ms the same port, then every other candidate, is looked at.
// A device that is there is checked before anything is sent to it or taken
// from it: an MTK must answer the firmware question within 650 ms, any other
// receiver must send two whole lines at the speed, and with the talkers, it
// had. One that fails is closed and the wait goes on; the one that passes is
// set up again and GpsLinkLost lowered. Pressing "close" ends the wait.
// GpsConnected stays raised throughout.
class ConnectionSequence {
 public:
  static constexpr int kProbeTimeoutMs = 650;
  static constexpr std::chrono::milliseconds kSettleTime{100};
  static constexpr std::chrono::milliseconds kReopenInterval{500};
  // Long enough for two lines of a 1 Hz receiver at 4800 baud however the
  // window falls, short enough for four silent ports within 35 s in all.
  static constexpr std::chrono::milliseconds kListenTime{1400};
  // A gpsd passes a receiver's sentences on only once it has made them out.
  static constexpr std::chrono::milliseconds kGpsdListenTime{3000};
  // For the answer to MON-VER, and for each acknowledgement of a u-blox.
  static constexpr std::chrono::milliseconds kUbxAnswerTime{1000};
  static constexpr const char* kSetup5Hz = "MTK_SET_5Hz";
  static constexpr const char* kProbeCommand = "PMTK605";
  // GPS and GLONASS on, Galileo and BeiDou off.
  static constexpr const char* kGlonassCommand = "PMTK353,1,1,0,0,0";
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
  // The next look for the lost receiver.
  void ReopenTimerTimer();
  // QueueDrainedMsg, FirmwareMsg, DeviceLostMsg, ListenedMsg and UbxReplyMsg.
  void OnMessage(unsigned message);

  // The lines ShowLinkLine gets: the device's path follows.
  static constexpr const char* kLostLine = "GPS lost, waiting for ";
  static constexpr const char* kBackLine = "GPS back: ";
  static constexpr const char* kNotTheReceiverLine = "not the receiver: ";
  static constexpr const char* kNothingFromLine = "nothing from ";

  const QTimer& TimerComm() const { return timerComm_; }
  const QTimer& SettleTimer() const { return settleTimer_; }
  const QTimer& ReopenTimer() const { return reopenTimer_; }
  const QTimer& ListenTimer() const { return listenTimer_; }
  const std::deque<std::string>& SetupSteps() const { return setupSteps_; }
  // What was found; meaningful once connected.
  const FoundReceiver& Found() const { return found_; }

 private:
  enum class AfterSettle { SendFirstProbe, ClosePort, SendCheckProbe };
  enum class Phase {
    Idle,
    MtkProbe,
    Listening,
    Identifying,  // asking a listened device whether it is a u-blox
    Connected,
    Lost,
    CheckingMtk,     // a candidate for the lost receiver, asked the firmware question
    CheckingListen,  // a candidate for the lost receiver, listened to
  };

  void SendProbe();
  void SetGpsConnected(bool connected);
  void SetGpsLinkLost(bool lost);
  void Settle(AfterSettle next);
  void SettleTimerTimer();
  void StopTimers();

  void ShowProgress(const std::string& what);
  void StartListening();
  void NextListen();
  void ListenTimerTimer();
  void OnListened();
  void IdentifyTimerTimer();
  void Connect(ReceiverKind kind);
  void SearchFailed();
  // The search's end without a receiver: `line` on the page and the failure
  // message, or what keeps a port from opening when that is the cause.
  void ShowFailure(const std::string& line);

  void StartUbxSetup();
  void SendNextUbx();
  void OnUbxReply();
  void UbxStepDone(bool accepted);

  void StartCheck();
  void AcceptCandidate();
  void RejectCandidate();
  std::deque<std::string> ReopenRound() const;

  RallyState& state_;
  SerialLink& link_;
  ConnectionView& view_;
  QTimer timerComm_;
  QTimer settleTimer_;
  QTimer reopenTimer_;
  QTimer listenTimer_;
  QTimer identifyTimer_;
  QTimer ubxTimer_;
  AfterSettle afterSettle_ = AfterSettle::SendFirstProbe;
  Phase phase_ = Phase::Idle;
  std::deque<std::string> setupSteps_;

  // The search: its listening attempts, the next one, and how far it is.
  std::vector<ListenAttempt> listen_;
  std::size_t listenNext_ = 0;
  std::set<std::string> unopenable_;
  int searchStep_ = 0;
  int searchSteps_ = 0;

  FoundReceiver found_;

  // The u-blox setup: its commands, the one in flight, and what was refused.
  std::vector<std::string> ubxSteps_;
  std::size_t ubxNext_ = 0;
  bool rateRefused_ = false;
  int messagesRefused_ = 0;

  std::string lostDevice_;          // the device waited for; empty when none is
  std::deque<std::string> round_;   // the ports still to look at in this round
  std::set<std::string> rejected_;  // said once each while waiting
};

}  // namespace ordax
