/*
 * Builds the main window at its design size, scales it to the room it gets and ties its controls
 * to a TripSession. Input goes to the session first; the view is then applied to the controls and
 * the night colours are followed. A single-shot timer drives the refresh the same way, passing the
 * current page along and starting again after each tick. Stage maps take a longer path: a box asks
 * for a repaint, the session draws, and the canvas callback hands the finished image back to the
 * box. Controls are found by object name, so they must be built before anything is wired or
 * loaded.
 */
#include "ui/form_main.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <exception>
#include <set>

#include "results/results_buttons.h"
#include "session/trip_session.h"
#include "ui/control_builder.h"
#include "ui/design_style.h"
#include "ui/log_page.h"
#include "ui/paint_box.h"
#include "ui/panel_label.h"
#include "ui/results_model.h"
#include "ui/trip_dlg.h"
#include "ui/view_applier.h"
#include "ui/window_commands.h"
#include "ui/window_icon.h"

namespace ordax {

namespace {

// The pages begin right under the header, at y = 64 in design units.
constexpr int kHeaderHeight = 64;
constexpr int kBaseFont = 24;
// The tabs a little smaller than the pages' text, so that all seven stand in
// the one column beside the pages at every size, without scroll buttons.
constexpr int kTabFont = 21;
constexpr const char* kCaption = "ORDAX for RALLY CAR Ver1.10";

// One tab: `name` is the object name Find looks up, `caption` the text on the tab, and `build`
// fills the empty page. Name and caption need not agree: TabSheetSS carries the caption Recc.
struct PageDesign {
  const char* name;
  const char* caption;
  void (*build)(ControlBuilder&);
};
// The order here is the tab order, and tab indexes are compared with the PageIndex values, so both
// must keep the same order. With fewer than kPageCount entries the rest would have a null `build`,
// which BuildWindow calls unchecked.
constexpr PageDesign kPages[kPageCount] = {
    {"TabSheetRecc", "Stg", BuildStgPage},   {"TabSheetSS", "Recc", BuildReccPage},
    {"TabSheetGps", "GPS", BuildGpsPage},    {"TabSheetLog", "Log", BuildLogPage},
    {"TabSheetData", "Data", BuildDataPage}, {"TabSheetReg", "Reg", BuildRegPage},
    {"TabSheetBig", "Big", BuildBigPage},
};

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

// `ownDialogs_` is declared before `dialogs_` in the class, so the window's own dialogs exist by
// the time the reference binds to them. The canvas callback reads the paint box pointers only when
// an image arrives; they are null until BuildWindow has run, and the session gets the canvas later
// still.
FormMain::FormMain(TripSession& session, Options options, WindowDialogs* dialogs)
    : session_(session),
      ownDialogs_(dialogs ? nullptr : std::make_unique<QtWindowDialogs>(this)),
      dialogs_(dialogs ? *dialogs : *ownDialogs_),
      mapCanvas_([this](MapBox box, const QImage& image) {
        (box == MapBox::Ss ? paintBoxSs_ : paintBoxRecc_)->ShowImage(image);
      }) {
  setObjectName("FormMain");
  setWindowTitle(kCaption);
  // The dialogs over the window carry it too.
  setWindowIcon(WindowIcon());
  setFont(DesignFont(FontFace::Tahoma, kBaseFont));
  BuildWindow();
  tripDlg_ = new TripDlg(this);
  views_ = new ViewBinding(*this, session_.View());
  // Needs the grid, the log page and the trip popup, so it follows their creation. `commands_` is
  // still null here and gets its scale in WireControls.
  ApplyScale(layout_.Scale());
  WireControls();

  LoadControlsFromSession();
  // The page signal is already connected, so a switch here runs the full page change. Qt emits
  // nothing when the index is already current, hence `currentPage_` is also set by hand.
  pageControl_->setCurrentIndex(kPageGps);
  currentPage_ = kPageGps;
  if (options.StartPage != kPageGps) pageControl_->setCurrentIndex(options.StartPage);

  timerCycle_.setObjectName("TimerCycle");
  // Single shot, so a slow tick cannot be followed by another until TimerCycleTimer or the session
  // starts the timer again.
  timerCycle_.setSingleShot(true);
  timerCycle_.setInterval(CycleTimer::kIntervalMs);
  timerCycle_.callOnTimeout([this] { TimerCycleTimer(); });
  session_.SetCycleTimer(this);
  session_.SetMapCanvas(&mapCanvas_);
  session_.Regularity().SetBeeper(&beeper_);
  timerCycle_.start();
}

// The session outlives the window and holds pointers to it and to its members, so they are
// withdrawn before those members are destroyed.
FormMain::~FormMain() {
  timerCycle_.stop();
  session_.SetCycleTimer(nullptr);
  session_.SetMapCanvas(nullptr);
  session_.Regularity().SetBeeper(nullptr);
}

void FormMain::BuildWindow() {
  content_ = new QWidget(this);
  content_->setObjectName("FormMainClient");
  layout_.Place(content_, {0, 0, kDesignWidth, kDesignHeight}, 0);

  auto* header = new QWidget(content_);
  layout_.Place(header, {0, 0, kDesignWidth, kHeaderHeight}, 0);
  header->setObjectName("PanelHeader");
  ControlBuilder headerBuilder(layout_, header);
  BuildHeaderBar(headerBuilder);

  pageControl_ = new QTabWidget(content_);
  pageControl_->setObjectName("PageControl1");
  pageControl_->setTabPosition(QTabWidget::East);
  pageControl_->setFocusPolicy(Qt::NoFocus);
  pageControl_->tabBar()->setFocusPolicy(Qt::NoFocus);
  pageControl_->setFont(DesignFont(FontFace::Tahoma, kBaseFont));
  layout_.Place(pageControl_, {0, kHeaderHeight, kDesignWidth, kDesignHeight - kHeaderHeight},
                kBaseFont);
  layout_.ScaleFontOnly(pageControl_->tabBar(), kTabFont);
  for (const PageDesign& design : kPages) {
    // Made without a parent; addTab puts it into the window's tree and gives it an owner. Find
    // searches that tree, so the lookups by name come after this loop.
    auto* page = new QWidget;
    page->setObjectName(design.name);
    page->setFont(DesignFont(FontFace::Tahoma, kBaseFont));
    ControlBuilder builder(layout_, page);
    design.build(builder);
    pageControl_->addTab(page, design.caption);
  }
  logPage_ = new LogPage(*Find<QWidget>("TabSheetLog"), layout_);

  gpsList_.emplace(*Find<QListWidget>("ListBoxGpsText"));
  paintBoxSs_ = Find<PaintBox>("PaintBoxSS");
  paintBoxRecc_ = Find<PaintBox>("PaintBoxRecc");

  grid_ = Find<QTableView>("StringGridSs");
  results_ = new ResultsModel(session_.Results(), grid_);
  grid_->setModel(results_);
}

void FormMain::WireControls() {
  // The names must match those the page builders gave: for an unknown name, or a control of
  // another class, Find returns null and nothing gets connected.
  auto clicked = [this](const char* name, auto handler) {
    connect(Find<QAbstractButton>(name), &QAbstractButton::clicked, this, handler);
  };
  auto doubleClicked = [this](const char* name, auto handler) {
    connect(Find<PanelLabel>(name), &PanelLabel::doubleClicked, this, handler);
  };

  connect(Find<PanelLabel>("PanelHeadUp"), &PanelLabel::clicked, this, [this] {
    session_.PanelHeadUpClick();
    AfterCommand();
  });
  clicked("SpeedButtonCurPos", [this] { session_.SpeedButtonCurPosClick(dialogs_); });
  clicked("ButtonDataPath", [this] {
    session_.ButtonDataPathClick(dialogs_);
    AfterCommand();
  });
  doubleClicked("Panel1DbgCsv", [this] {
    session_.Panel1DbgCsvDblClick();
    AfterCommand();
  });

  clicked("ButtonURL", [this] { logPage_->ButtonURLClick(session_, dialogs_); });

  clicked("ButtonSsDatSave", [this] {
    // The one dialogs object is passed for three separate parameters.
    ButtonSsDatSaveClick(session_.Results(), session_.FileFolders().DataFolder,
                         session_.PcClock().Now(), dialogs_, dialogs_, dialogs_);
  });

  doubleClicked("PanelTrip0", [this] { PanelTrip0DblClick(); });
  tripDlg_->TripTimer().callOnTimeout(this, [this] { TripTimerTimer(); });
  for (PaintBox* box : {paintBoxSs_, paintBoxRecc_}) {
    // Fixed for each box and captured by value, so each connection keeps asking for its own map.
    const MapBox which = box == paintBoxSs_ ? MapBox::Ss : MapBox::Recc;
    connect(box, &PaintBox::repaintWanted, this, [this, which] {
      // Sizes go first, as the stage map draws for the box size it was last told.
      TellMapBoxes();
      session_.Map().DrawStageMap(which);
    });
  }

  // The speed buttons, panels, stage maps and results grid of the command table,
  // and the keys. PanelTrip0 also shows and hides the popup, done here.
  commands_ = std::make_unique<WindowCommands>(
      *this, *pageControl_, session_, dialogs_, [this] { AfterCommand(); },
      std::set<QString>{"PanelTrip0"});
  // The first ApplyScale ran before `commands_` existed, so the scale is handed over here.
  commands_->SetScale(layout_.Scale());

  // Qt signals after the switch, so the step for leaving a page runs here first, while
  // `currentPage_` still names the old one. It is updated before the entering step, and
  // pageChanged goes out last.
  connect(pageControl_, &QTabWidget::currentChanged, this, [this](int entered) {
    session_.PageControl1Changing(*logPage_);
    currentPage_ = entered;
    PageControl1Change(entered);
    emit pageChanged(entered);
  });
}

// The handler is moved into the connection, which lasts as long as the window and the button.
// Afterwards only the view and night colours are refreshed, not the results table as AfterCommand
// does.
void FormMain::OnPress(const char* control, std::function<void()> handler) {
  connect(Find<QAbstractButton>(control), &QAbstractButton::clicked, this,
          [this, handler = std::move(handler)] {
            handler();
            ShowViews();
          });
}

void FormMain::LoadControlsFromSession() {
  // The settings' hidden fields; the session reads its settings, not these.
  const Settings& settings = session_.WindowSettings();
  Find<QLineEdit>("EditPort")->setText(Q(settings.EditPort));
  Find<QLineEdit>("EditBps")->setText(Q(settings.EditBps));
  Find<QCheckBox>("CheckBoxMTK")->setChecked(settings.CheckBoxMTK);
  // The map button's hint names the map service.
  Find<QToolButton>("SpeedButtonCurPos")->setToolTip(QUrl(Q(session_.Log().MapBaseUrl())).host());
  results_->Sync();
  // The one call with true, made at the start before anything has been shown; later calls pass
  // false.
  views_->Apply(true);
  FollowNight();
}

// --- The refresh ------------------------------------------------------------

void FormMain::TimerCycleTimer() {
  // The session stops and restarts TimerCycle itself; this is for what the
  // window does after the tick.
  try {
    RunTick();
  } catch (const std::exception& e) {
    dialogs_.ShowError(e.what());
  }
  // The session may have started the timer during the tick. Calling start() on a running timer
  // would begin its interval anew and delay the next tick.
  if (!timerCycle_.isActive()) timerCycle_.start();
}

// The results table is synced only while the Data page is open; entering that page syncs it as
// well, so it catches up on what it missed.
void FormMain::RunTick() {
  session_.TimerCycleTimer(currentPage_);
  views_->Apply(false);
  if (currentPage_ == kPageData) results_->Sync();
  emit ticked();
}

void FormMain::ShowViews() {
  views_->Apply(false);
  FollowNight();
}

// Does nothing unless the night switch differs from the colours in use, so it is cheap to call
// after each command.
void FormMain::FollowNight() {
  const bool night = session_.Night();
  if (night == night_.On()) return;
  night_.Set(night);
  views_->SetNight(night);
  mapCanvas_.SetNight(night);
  TellMapBoxes();
  // With neither map drawn yet there is nothing to recolour. Once one has been, both are drawn
  // again.
  if (mapCanvas_.Image(MapBox::Ss).isNull() && mapCanvas_.Image(MapBox::Recc).isNull()) return;
  session_.Map().DrawStageMap(MapBox::Ss);
  session_.Map().DrawStageMap(MapBox::Recc);
}

void FormMain::StopCycle() {
  timerCycle_.stop();
}

void FormMain::StartCycle() {
  timerCycle_.start();
}

LogMemo& FormMain::Memo() {
  return *logPage_;
}

void FormMain::TellMapBoxes() {
  StageMap& map = session_.Map();
  map.SetBoxSize(MapBox::Ss, paintBoxSs_->width(), paintBoxSs_->height());
  map.SetBoxSize(MapBox::Recc, paintBoxRecc_->width(), paintBoxRecc_->height());
  // The map's own colours turn at night in the painter.
  const QColor face = night_.DayPalette().color(QPalette::Button);
  // Packed as 0xRRGGBB: a face of 240, 240, 240 gives 0xF00000 | 0xF000 | 0xF0 = 0xF0F0F0.
  map.SetButtonFace((static_cast<Rgb>(face.red()) << 16) | (static_cast<Rgb>(face.green()) << 8) |
                    static_cast<Rgb>(face.blue()));
}

// Unlike a tick, this syncs the results whatever page is open, since a command may have changed
// them.
void FormMain::AfterCommand() {
  results_->Sync();
  views_->Apply(false);
  FollowNight();
}

// --- Pages ------------------------------------------------------------------

void FormMain::PageControl1Change(int entered) {
  // The session fills the memo on entering the Log page.
  session_.PageControl1Change(entered, *logPage_);
  if (entered == kPageData) results_->Sync();
}

// The session decides from whether the popup is up now. On showing, one timer step runs at once,
// so the popup need not wait for its first timeout.
void FormMain::PanelTrip0DblClick() {
  if (session_.Popup().PanelTrip0DblClick(tripDlg_->Shown())) {
    tripDlg_->ShowOnTop();
    TripTimerTimer();
  } else {
    tripDlg_->HideAndStop();
  }
}

void FormMain::TripTimerTimer() {
  if (session_.Popup().TripTimerTimer(tripDlg_->Shown())) {
    views_->Apply(false);
  } else {
    tripDlg_->HideAndStop();
  }
}

// --- Size -------------------------------------------------------------------

void FormMain::FitToScreen() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // The window manager's frame, known once the window has been shown, comes
  // off the room the layout may take.
  const QSize frame = frameGeometry().size() - size();
  // Before the first show the frame counts as zero, which is why showEvent asks for a second fit.
  // A frame of 2 by 30 on a free area of 1920 by 1050 leaves 1918 by 1020.
  const double scale = ScaleToFit(screen->availableGeometry().size() - frame);
  resize(static_cast<int>(kDesignWidth * scale), static_cast<int>(kDesignHeight * scale));
}

void FormMain::ShowFullScreenOnItsScreen() {
  if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
    // The whole screen, panels included, where FitToScreen keeps to the free area.
    setGeometry(screen->geometry());
  }
  showFullScreen();
}

// The layout takes the scale first, because the Scaled() calls below read it. The map boxes are
// measured last, once they have their new sizes.
void FormMain::ApplyScale(double scale) {
  layout_.SetScale(scale);
  for (int c = 0; c < ResultsTable::kColumns; ++c) {
    grid_->setColumnWidth(c, layout_.Scaled(kResultsColumnWidths[c]));
  }
  // The rows keep their design height whatever the font would ask for.
  grid_->verticalHeader()->setMinimumSectionSize(1);
  grid_->verticalHeader()->setDefaultSectionSize(layout_.Scaled(kResultsRowHeight));
  grid_->horizontalHeader()->setFixedHeight(layout_.Scaled(kResultsRowHeight));
  tripDlg_->SetScale(scale);
  if (commands_) commands_->SetScale(scale);
  TellMapBoxes();
  logPage_->Fill();
}

void FormMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ApplyScale(ScaleToFit(size()));
  // The design, scaled, centred in whatever room is left over.
  const QRect design = layout_.Scaled(QRect(0, 0, kDesignWidth, kDesignHeight));
  // A window 1000 wide around a design scaled to 970 puts it at x = 15; an odd pixel left over
  // goes to the right or bottom.
  content_->move((width() - design.width()) / 2, (height() - design.height()) / 2);
}

void FormMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Fitted once only, so a later hide and show keeps the size the user chose. A full-screen show
  // leaves the flag unset, and the first normal show after it still fits.
  if (!fitted_ && !isFullScreen()) {
    fitted_ = true;
    // Once more with the frame the window manager has put around the window.
    QTimer::singleShot(0, this, [this] { FitToScreen(); });
  }
}

void FormMain::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (!firstFrame_) return;
  firstFrame_ = false;
  // The children paint after the window in the same frame; the frame is out once
  // the event loop comes round again.
  QTimer::singleShot(0, this, [this] { emit firstFramePainted(); });
}

// A refusal from the shell returns before anything is stopped, so the refresh carries on.
// Otherwise both timers are stopped before FormClose runs.
void FormMain::closeEvent(QCloseEvent* event) {
  if (shell_ && !shell_->FormCloseQuery()) {
    event->ignore();
    return;
  }
  timerCycle_.stop();
  tripDlg_->HideAndStop();
  if (shell_) shell_->FormClose();
  event->accept();
}

}  // namespace ordax
