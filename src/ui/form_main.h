#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/display_refresh.h"
#include "display/window_switches.h"
#include "ui/design_layout.h"
#include "ui/gps_list_box.h"
#include "ui/map_painter.h"
#include "ui/night_style.h"
#include "ui/reg_beeper.h"
#include "ui/window_dialogs.h"
#include "ui/window_pages.h"
#include "ui/window_shell.h"

class QTabWidget;
class QTableView;

namespace ordax {

class TripSession;
class TripDlg;
class WindowCommands;
class ResultsModel;
class PaintBox;
class ViewBinding;
class LogPage;

// The main window: the header bar and the five pages with every control of the
// design, named as the design names them. It runs TimerCycle, applies what the
// session's display logic wrote onto the controls, and forwards the
// co-driver's input to the session. It shows; it holds no state of the day.
class FormMain final : public QWidget, public CycleTimer {
  Q_OBJECT

 public:
  struct Options {
    PageIndex StartPage = kPageGps;
  };

  // `dialogs` null: Qt's own message boxes and file dialogs.
  FormMain(TripSession& session, Options options, WindowDialogs* dialogs = nullptr);
  ~FormMain() override;

  // CycleTimer: TimerCycle.
  void StopCycle() override;
  void StartCycle() override;
  // MemoLog on the Log page.
  LogMemo& Memo();

  // One refresh tick of the session, then the views it wrote go onto the
  // controls. TimerCycle is stopped while it runs and started again after it,
  // also when it fails; a failure is shown and the refresh goes on.
  void TimerCycleTimer();
  // What the view changed since, onto the controls; for writers outside the
  // tick and the commands (the GPS link).
  void ShowViews();
  // A press of the button `control` runs `handler`, then what it changed is
  // shown; for the controls of a part that is not the session's (ButtonGps).
  void OnPress(const char* control, std::function<void()> handler);
  // ListBoxGpsText.
  GpsListBox& GpsList() { return *gpsList_; }

  // Scales the window to the screen it is on.
  void FitToScreen();
  // Fills the screen it is on, also where no window manager does it.
  void ShowFullScreenOnItsScreen();

  // The close question and the exit; none: closing just closes.
  void SetShell(WindowShell* shell) { shell_ = shell; }

  const QTimer& TimerCycle() const { return timerCycle_; }
  TripDlg& Trip() { return *tripDlg_; }
  QTabWidget* PageControl1() const { return pageControl_; }
  double Scale() const { return layout_.Scale(); }

 signals:
  // Once, after the first frame of the window has been painted.
  void firstFramePainted();
  // After PageControl1 changed to `page`, its change handled.
  void pageChanged(int page);
  // After each refresh tick, its views on the controls: what else the tick
  // shows joins the same paint pass.
  void ticked();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  template <typename W>
  W* Find(const char* name) const {
    return findChild<W*>(QString::fromLatin1(name));
  }
  void BuildWindow();
  void WireControls();
  void LoadControlsFromSession();
  // The tick of the display logic, and what the window does after it.
  void RunTick();

  void PageControl1Change(int entered);
  void PanelTrip0DblClick();
  void TripTimerTimer();
  // After every command of the co-driver: what it changed onto the controls.
  void AfterCommand();
  void ApplyScale(double scale);
  // The map boxes' sizes and the button face, as the stage map draws them.
  void TellMapBoxes();
  // The night colours as SpeedButtonNight stands in the view.
  void FollowNight();

  TripSession& session_;
  WindowShell* shell_ = nullptr;
  std::unique_ptr<QtWindowDialogs> ownDialogs_;
  WindowDialogs& dialogs_;
  DesignLayout layout_;
  QWidget* content_ = nullptr;
  QTabWidget* pageControl_ = nullptr;
  std::optional<GpsListBox> gpsList_;
  LogPage* logPage_ = nullptr;
  ViewBinding* views_ = nullptr;
  // The command table's controls, the key preview and the keypad dialogs.
  std::unique_ptr<WindowCommands> commands_;
  QTableView* grid_ = nullptr;
  PaintBox* paintBoxSs_ = nullptr;
  PaintBox* paintBoxRecc_ = nullptr;
  ResultsModel* results_ = nullptr;
  TripDlg* tripDlg_ = nullptr;
  RegBeeper beeper_;
  MapImageCanvas mapCanvas_;
  NightStyle night_{*this};
  QTimer timerCycle_;
  int currentPage_ = kPageGps;
  bool firstFrame_ = true;
  bool fitted_ = false;
};

}  // namespace ordax
