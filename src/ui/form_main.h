#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/display_refresh.h"
#include "display/map_step.h"
#include "display/stage_map.h"
#include "display/view_set.h"
#include "display/window_switches.h"
#include "engine/count_direction.h"
#include "gps/connection_sequence.h"
#include "gps/connection_view.h"
#include "gps/gps_line_list.h"
#include "gps/qt_main_thread.h"
#include "gps/serial_link.h"
#include "platform/port_list.h"
#include "ui/design_layout.h"
#include "ui/map_painter.h"
#include "ui/reg_beeper.h"
#include "ui/window_dialogs.h"
#include "ui/window_pages.h"
#include "ui/window_shell.h"

class QTabWidget;
class QListWidget;
class QTableView;
class QToolButton;

namespace ordax {

class TripSession;
class TripDlg;
class WindowCommands;
class ResultsModel;
class PaintBox;

// The main window: the header bar and the five pages with every control of the
// design, named as the design names them. It runs the 50 ms refresh, applies
// what the display logic wrote, forwards the co-driver's input to the session,
// and owns the serial link with the sequence that connects the receiver.
class FormMain final : public QWidget,
                       public ConnectionView,
                       public StageMapStep,
                       public CycleTimer,
                       public LogMemo {
  Q_OBJECT

 public:
  struct Options {
    PortScan Ports;
    PageIndex StartPage = kPageGps;
  };

  // `dialogs` null: Qt's own message boxes and file dialogs.
  FormMain(TripSession& session, Options options, WindowDialogs* dialogs = nullptr);
  ~FormMain() override;

  // ConnectionView.
  std::string ButtonGpsCaption() const override;
  void SetButtonGpsCaption(const std::string& caption) override;
  void SetButtonGpsEnabled(bool enabled) override;
  void SetButtonDataPathEnabled(bool enabled) override;
  std::string EditBpsText() const override;
  void ShowConfirmation(const std::string& text) override;
  void ShowLinkLine(const std::string& line) override;
  void ShowSearchLine(const std::string& line) override;
  void ShowReceiverKind(const std::string& kind) override;
  bool MtkGlonass() const override;

  // StageMapStep: draws the map into its box at once.
  void DrawStageMap(MapBox box) override;
  // CycleTimer: TimerCycle.
  void StopCycle() override;
  void StartCycle() override;
  // LogMemo: MemoLog's lines.
  std::vector<std::string> MemoLines() const override;
  void SetMemoLines(const std::vector<std::string>& lines) override;

  // One refresh tick of the session, then the views it wrote go onto the
  // controls. TimerCycle is stopped while it runs and started again after it,
  // also when it fails; a failure is shown and the refresh goes on.
  void TimerCycleTimer();
  // Scales the window to the screen it is on.
  void FitToScreen();
  // Fills the screen it is on, also where no window manager does it.
  void ShowFullScreenOnItsScreen();

  // The close question and the exit; none: closing just closes.
  void SetShell(WindowShell* shell) { shell_ = shell; }

  const QTimer& TimerCycle() const { return timerCycle_; }
  TripDlg& Trip() { return *tripDlg_; }
  ConnectionSequence& Sequence() { return sequence_; }
  SerialLink& Link() { return link_; }
  QTabWidget* PageControl1() const { return pageControl_; }
  double Scale() const { return layout_.Scale(); }

 signals:
  // Once, after the first frame of the window has been painted.
  void firstFramePainted();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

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
  void ApplyViews(bool all);
  void SyncDirectionButtons();
  void SyncRuleButtons();
  void SyncMapBoxes();
  void SyncCsvSwitch();
  void SyncDataPath();
  void SyncGpsList();

  void PageControl1Change(int entered);
  void PanelTrip0DblClick();
  void TripTimerTimer();
  void ApplyScale(double scale);
  // After every command of the co-driver: what it changed onto the controls.
  void AfterCommand();
  void FillLogPage();

  TripSession& session_;
  WindowShell* shell_ = nullptr;
  std::unique_ptr<QtWindowDialogs> ownDialogs_;
  WindowDialogs& dialogs_;
  DesignLayout layout_;
  QWidget* content_ = nullptr;
  QTabWidget* pageControl_ = nullptr;
  QListWidget* gpsList_ = nullptr;
  QWidget* logPage_ = nullptr;
  // "+", "N" and "-", and what they last showed.
  std::array<QToolButton*, 3> directionButtons_{};
  std::optional<DirectionButtons> directionShown_;
  // The command table's controls, the key preview and the keypad dialogs.
  std::unique_ptr<WindowCommands> commands_;
  QTableView* grid_ = nullptr;
  PaintBox* paintBoxSs_ = nullptr;
  PaintBox* paintBoxRecc_ = nullptr;
  ResultsModel* results_ = nullptr;
  TripDlg* tripDlg_ = nullptr;
  RegBeeper beeper_;
  MapImageCanvas mapCanvas_;
  StageMap stageMap_;
  QTimer timerCycle_;
  int currentPage_ = kPageGps;
  bool firstFrame_ = true;
  bool fitted_ = false;

  // The views applied so far, by ViewSet id, with the widget of each.
  std::vector<QWidget*> viewWidgets_;
  std::vector<ControlView> viewsShown_;

  // The link, last, so it closes before the rest goes: the receive thread shows
  // its lines through gpsLines_ on the main thread.
  GpsLineList gpsLines_;
  QtMainThread mainThread_;
  SerialLink link_;
  ConnectionSequence sequence_;
};

}  // namespace ordax
