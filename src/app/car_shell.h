#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/feed_control.h"
#include "app/front_keeping.h"
#include "platform/clock.h"
#include "session/trip_session.h"
#include "ui/form_main.h"
#include "ui/window_dialogs.h"
#include "ui/window_shell.h"

namespace ordax {

// The program around the main window: its creation with the day's start-up,
// the close question, the exit in its order, and keeping the window in front
// while a stage or recce is driven. Main thread only.
class CarShell final : public QObject, public WindowShell {
 public:
  // Whether the companion's window is up; it blocks the close.
  using CompanionLookup = std::function<bool()>;

  static constexpr const char* kCompanionCaption = "ORDAX transceiver";
  static constexpr const char* kCompanionOpen = "ORDAX transceiver を先に終了させてください。";
  static constexpr const char* kReallyQuit = "本当に終了しますか?";
  // Said when the single-instance lock cannot be had, before the reason.
  static constexpr const char* kNoInstanceLock =
      "二重起動を防ぐロックが使えないため、このまま動きますが、もう一つ起動しても止められません: ";
  static constexpr int kChkActvMs = 1000;
  // How long the deactivation handler lets the other program settle before it
  // takes the front back.
  static constexpr int kDeactivateDelayMs = 100;
  // The settle pauses of the exit, after the feed's stop and after the port's close.
  static constexpr int kExitPauseMs = 100;

  CarShell(Clock& clock, WindowDialogs& dialogs, FeedControl& feed, CompanionLookup companionOpen);
  ~CarShell() override;
  CarShell(const CarShell&) = delete;
  CarShell& operator=(const CarShell&) = delete;

  // FormCreate, in order: the session's start-up (time-zone bias, folders and
  // settings from `programFolder`, the data folder the settings name or else
  // `defaultDataFolder`, the empty event log, results table, marks and
  // waypoints, TC start), the track feed, then the window with its port list,
  // connection sequence and trip popup, the deactivation handler and
  // TimerChkActv. Returns the window, not shown yet; the start notices come up
  // over it once the event loop runs.
  FormMain& FormCreate(const std::string& programFolder, std::string mapBaseUrl,
                       FormMain::Options options, const std::string& defaultDataFolder = {});

  // A notice for the co-driver once the window shows (a problem met before
  // it); the feed's own (FeedControl::Notice) follows those given here.
  void AddStartNotice(std::string text);

  // FormCloseQuery: refused, with a notice, while the companion's window is
  // up; deferred while a refresh tick is running (its TimerCycle stopped), and
  // asked again once the tick has returned; else asks, with TimerCycle stopped,
  // and restarts it unless the answer is Yes. The Log page's edits go back
  // into the event log whatever the answer.
  bool FormCloseQuery() override;
  // FormClose: the receive side paused, the settings, marks, log and day track
  // written (a file that fails is shown, the ones after it are still written),
  // the feed stopped and waited for. Closed by a termination signal, or with
  // the window not shown, nobody can answer a message: a file that fails is
  // said on stderr and in the log file instead (UnattendedErrors).
  void FormClose() override;
  // FormDestroy: the port closed, then the window and the session go.
  void FormDestroy();

  // A termination signal (shutdown, the ignition off): the program ends as an
  // accepted close does, without a question and without waiting for the
  // companion, which is being ended too. A question open at that moment is
  // dismissed.
  void EndBySignal();

  // TimerChkActv's handler and the deactivation handler.
  void TimerChkActvTimer();
  void ApplicationDeactivate();

  TripSession& Session() { return *session_; }
  FormMain& Window() { return *window_; }
  const QTimer& TimerChkActv() const { return timerChkActv_; }
  bool ForegroundBusy() const { return foregroundBusy_; }

 private:
  FrontCheck ReadFront() const;
  void BringToFront();
  void RetryClose();

  Clock& clock_;
  WindowDialogs& dialogs_;
  FeedControl& feed_;
  CompanionLookup companionOpen_;
  std::unique_ptr<TripSession> session_;
  std::unique_ptr<FormMain> window_;
  std::vector<std::string> startNotices_;
  QTimer timerChkActv_;
  QTimer deactivateDelay_;
  // Comes back to a close that had to wait for a refresh tick.
  QTimer closeRetry_;
  bool foregroundBusy_ = false;
  // A notice or the question is open.
  bool asking_ = false;
  bool signalled_ = false;
  // FormClose has run: the feed is stopped, the files are written.
  bool closed_ = false;
};

}  // namespace ordax
