#include "app/car_shell.h"

#include <QApplication>
#include <QWindow>
#include <chrono>
#include <thread>

#include "app/x11_windows.h"
#include "session/startup_exit_files.h"

namespace ordax {

namespace {

// How often a close that waits for a refresh tick looks again.
constexpr int kCloseRetryMs = 10;

}  // namespace

CarShell::CarShell(Clock& clock, WindowDialogs& dialogs, FeedControl& feed,
                   CompanionLookup companionOpen)
    : clock_(clock), dialogs_(dialogs), feed_(feed), companionOpen_(std::move(companionOpen)) {
  timerChkActv_.setObjectName("TimerChkActv");
  timerChkActv_.setInterval(kChkActvMs);
  timerChkActv_.callOnTimeout(this, [this] { TimerChkActvTimer(); });
  deactivateDelay_.setSingleShot(true);
  deactivateDelay_.setInterval(kDeactivateDelayMs);
  deactivateDelay_.callOnTimeout(this, [this] {
    BringToFront();
    foregroundBusy_ = false;
  });
  closeRetry_.setSingleShot(true);
  closeRetry_.setInterval(kCloseRetryMs);
  closeRetry_.callOnTimeout(this, [this] { RetryClose(); });
}

CarShell::~CarShell() {
  FormDestroy();
}

FormMain& CarShell::FormCreate(const std::string& programFolder, std::string mapBaseUrl,
                               FormMain::Options options, PortScan ports,
                               const std::string& defaultDataFolder) {
  session_ = std::make_unique<TripSession>(clock_, dialogs_, std::move(mapBaseUrl));
  session_->StartUp(programFolder, defaultDataFolder);
  feed_.Start(session_->State());
  if (std::string notice = feed_.Notice(); !notice.empty()) AddStartNotice(std::move(notice));
  window_ = std::make_unique<FormMain>(*session_, options, &dialogs_);
  window_->SetShell(this);
  gps_ = std::make_unique<GpsLink>(*session_, *window_, dialogs_, std::move(ports));
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) ApplicationDeactivate();
          });
  timerChkActv_.start();
  QTimer::singleShot(0, this, [this] {
    const std::vector<std::string> notices = std::move(startNotices_);
    startNotices_.clear();
    for (const std::string& text : notices) {
      if (!window_ || closed_) return;
      dialogs_.ShowNotice(text);
    }
  });
  return *window_;
}

void CarShell::AddStartNotice(std::string text) {
  startNotices_.push_back(std::move(text));
}

bool CarShell::FormCloseQuery() {
  if (!window_ || closed_ || asking_) return false;
  if (!signalled_ && companionOpen_ && companionOpen_()) {
    asking_ = true;
    dialogs_.ShowNotice(kCompanionOpen);
    asking_ = false;
    return false;
  }
  // A tick stops TimerCycle while it runs; a close that comes in meanwhile
  // (from a dialog the tick shows) cannot wait here on the thread that runs the
  // tick, so it comes back once the tick has returned.
  if (!window_->TimerCycle().isActive()) {
    closeRetry_.start();
    return false;
  }
  window_->StopCycle();
  bool yes = signalled_;
  if (!yes) {
    asking_ = true;
    yes = dialogs_.AskYesCancel(kReallyQuit) || signalled_;
    asking_ = false;
  }
  if (!yes) window_->StartCycle();
  if (session_->SelectedPage() == kPageLog) session_->Pages().TakeOverMemo(window_->Memo());
  return yes;
}

void CarShell::FormClose() {
  closed_ = true;
  timerChkActv_.stop();
  deactivateDelay_.stop();
  closeRetry_.stop();
  // No sentence changes the state while the day's files are written.
  if (gps_) gps_->SetRxPause(true);
  // A shutdown has nobody to touch a message: its errors go to stderr and into
  // the log, and the files after a failed one are still written.
  if (signalled_ || !window_->isVisible()) {
    UnattendedErrors errors(session_->Log());
    session_->SaveFilesAtExit(errors);
  } else {
    session_->SaveFilesAtExit();
  }
  feed_.Stop();
  std::this_thread::sleep_for(std::chrono::milliseconds(kExitPauseMs));
}

void CarShell::FormDestroy() {
  if (!window_) return;
  if (!closed_) {
    // Ended without a close: the feed must not outlive the state it reads.
    timerChkActv_.stop();
    deactivateDelay_.stop();
    closeRetry_.stop();
    feed_.Stop();
    closed_ = true;
  }
  if (gps_) gps_->ClosePort();
  std::this_thread::sleep_for(std::chrono::milliseconds(kExitPauseMs));
  // The connection sequence and the port list go with the link, the event log
  // with the session.
  gps_.reset();
  window_.reset();
  session_.reset();
}

void CarShell::EndBySignal() {
  signalled_ = true;
  RetryClose();
}

void CarShell::RetryClose() {
  if (!window_ || closed_) return;
  if (signalled_) {
    // A dialog open at shutdown (the question, a keypad, a message) is
    // dismissed, one level a turn, so that the close is not held by it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
      modal->close();
      closeRetry_.start();
      return;
    }
  }
  if (asking_ || !window_->TimerCycle().isActive()) {
    closeRetry_.start();
    return;
  }
  window_->close();
}

FrontCheck CarShell::ReadFront() const {
  FrontCheck check;
  {
    RallyState& state = session_->State();
    const FixGuard guard(state);
    check.SsPhase = state.SsPhase;
    check.ReccOn = state.ReccOn;
  }
  check.Minimised = window_->isMinimized();
  check.ForegroundBusy = foregroundBusy_;
  check.Active = QGuiApplication::applicationState() == Qt::ApplicationActive;
  return check;
}

void CarShell::TimerChkActvTimer() {
  if (window_ && !closed_ && TimerChkActvRaises(ReadFront())) BringToFront();
}

void CarShell::ApplicationDeactivate() {
  if (!window_ || closed_) return;
  const FrontCheck check = ReadFront();
  if (!KeepsFront(check.SsPhase, check.ReccOn, check.Minimised)) return;
  // TimerChkActv leaves the window to this handler meanwhile.
  foregroundBusy_ = true;
  deactivateDelay_.start();
}

void CarShell::BringToFront() {
  if (!window_ || !window_->isVisible()) return;
  window_->raise();
  // A dialog open over the window keeps the keys: it is what takes the front.
  QWidget* front = QApplication::activeModalWidget();
  if (!front || !front->isVisible()) front = window_.get();
  front->raise();
  front->activateWindow();
  if (QWindow* handle = front->windowHandle()) handle->requestActivate();
  ActivateWindowOnX11(front->winId());
}

}  // namespace ordax
