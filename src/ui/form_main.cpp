#include "ui/form_main.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QToolButton>
#include <QUrl>
#include <exception>
#include <set>

#include "display/panel_text.h"
#include "files/settings_file.h"
#include "results/results_buttons.h"
#include "session/data_folder.h"
#include "session/trip_session.h"
#include "ui/control_builder.h"
#include "ui/design_style.h"
#include "ui/paint_box.h"
#include "ui/panel_label.h"
#include "ui/results_model.h"
#include "ui/trip_dlg.h"
#include "ui/view_applier.h"
#include "ui/window_commands.h"

namespace ordax {

namespace {

constexpr int kHeaderHeight = 64;
constexpr int kBaseFont = 24;
constexpr const char* kCaption = "ORDAX for RALLY CAR Ver1.10";

struct PageDesign {
  const char* name;
  const char* caption;
  void (*build)(ControlBuilder&);
};
constexpr PageDesign kPages[kPageCount] = {
    {"TabSheetRecc", "Stg", BuildStgPage},   {"TabSheetSS", "Recc", BuildReccPage},
    {"TabSheetGps", "GPS", BuildGpsPage},    {"TabSheetLog", "Log", BuildLogPage},
    {"TabSheetData", "Data", BuildDataPage}, {"TabSheetReg", "Reg", BuildRegPage},
};

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

FormMain::FormMain(TripSession& session, Options options, WindowDialogs* dialogs)
    : session_(session),
      ownDialogs_(dialogs ? nullptr : std::make_unique<QtWindowDialogs>(this)),
      dialogs_(dialogs ? *dialogs : *ownDialogs_),
      mapCanvas_([this](MapBox box, const QImage& image) {
        (box == MapBox::Ss ? paintBoxSs_ : paintBoxRecc_)->ShowImage(image);
      }),
      stageMap_(session.State(), session.Marks(), session.Ways(), session.Reference(), mapCanvas_),
      link_(mainThread_, std::move(options.Ports)),
      sequence_(session.State(), link_, *this) {
  setObjectName("FormMain");
  setWindowTitle(kCaption);
  setFont(DesignFont(FontFace::Tahoma, kBaseFont));
  BuildWindow();
  tripDlg_ = new TripDlg(this);
  ApplyScale(layout_.Scale());
  WireControls();

  link_.SetSentenceSink([this](std::string_view line) { session_.ProcessSentence(line); });
  link_.SetDisplay([this](const std::string& line) {
    gpsLines_.Insert(line);
    if (currentPage_ == kPageGps) SyncGpsList();
  });
  mainThread_.SetMessageHandler([this](unsigned message) { sequence_.OnMessage(message); });

  LoadControlsFromSession();
  pageControl_->setCurrentIndex(kPageGps);
  currentPage_ = kPageGps;
  if (options.StartPage != kPageGps) pageControl_->setCurrentIndex(options.StartPage);

  timerCycle_.setObjectName("TimerCycle");
  timerCycle_.setSingleShot(true);
  timerCycle_.setInterval(CycleTimer::kIntervalMs);
  timerCycle_.callOnTimeout([this] { TimerCycleTimer(); });
  session_.SetCycleTimer(this);
  session_.SetStageMap(this);
  session_.Regularity().SetBeeper(&beeper_);
  timerCycle_.start();
}

FormMain::~FormMain() {
  timerCycle_.stop();
  session_.SetCycleTimer(nullptr);
  session_.SetStageMap(nullptr);
  session_.Regularity().SetBeeper(nullptr);
  link_.ClosePort();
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
  layout_.ScaleFontOnly(pageControl_->tabBar(), kBaseFont);
  for (const PageDesign& design : kPages) {
    auto* page = new QWidget;
    page->setObjectName(design.name);
    page->setFont(DesignFont(FontFace::Tahoma, kBaseFont));
    ControlBuilder builder(layout_, page);
    design.build(builder);
    pageControl_->addTab(page, design.caption);
  }
  logPage_ = Find<QWidget>("TabSheetLog");
  logPage_->installEventFilter(this);
  directionButtons_ = {Find<QToolButton>("SpeedButtonPlus"),
                       Find<QToolButton>("SpeedButtonNeutral"),
                       Find<QToolButton>("SpeedButtonMinus")};

  gpsList_ = Find<QListWidget>("ListBoxGpsText");
  for (std::size_t k = 0; k < GpsLineList::kMaxLines; ++k) gpsList_->addItem(QString());
  paintBoxSs_ = Find<PaintBox>("PaintBoxSS");
  paintBoxRecc_ = Find<PaintBox>("PaintBoxRecc");

  grid_ = Find<QTableView>("StringGridSs");
  results_ = new ResultsModel(session_.Results(), grid_);
  grid_->setModel(results_);
}

void FormMain::WireControls() {
  auto clicked = [this](const char* name, auto handler) {
    connect(Find<QAbstractButton>(name), &QAbstractButton::clicked, this, handler);
  };
  auto doubleClicked = [this](const char* name, auto handler) {
    connect(Find<PanelLabel>(name), &PanelLabel::doubleClicked, this, handler);
  };

  connect(Find<PanelLabel>("PanelHeadUp"), &PanelLabel::clicked, this, [this] {
    session_.PanelHeadUpClick();
    stageMap_.SetHeadUp(session_.HeadingUp());
    ApplyViews(false);
  });
  clicked("SpeedButtonCurPos", [this] { session_.SpeedButtonCurPosClick(dialogs_); });

  clicked("ButtonGps", [this] { sequence_.ButtonGpsClick(); });
  connect(Find<QCheckBox>("CheckBoxTest"), &QCheckBox::toggled, this, [this](bool on) {
    const FixGuard guard(session_.State());
    session_.State().CheckBoxTest = on;
  });
  clicked("ButtonDataPath", [this] {
    session_.ButtonDataPathClick(dialogs_);
    SyncDataPath();
    results_->Sync();
  });
  doubleClicked("Panel1DbgCsv", [this] {
    session_.Panel1DbgCsvDblClick();
    SyncCsvSwitch();
  });

  clicked("ButtonURL", [this] {
    auto* memo = Find<QPlainTextEdit>("MemoLog");
    auto* edit = Find<QLineEdit>("EditURL");
    std::string url = edit->text().toStdString();
    if (session_.ButtonURLClick(memo->textCursor().block().text().toStdString(), url, dialogs_)) {
      edit->setText(Q(url));
    }
  });

  clicked("ButtonSsDatSave", [this] {
    ButtonSsDatSaveClick(session_.Results(), session_.FileFolders().DataFolder, dialogs_, dialogs_);
  });

  doubleClicked("PanelTrip0", [this] { PanelTrip0DblClick(); });
  tripDlg_->TripTimer().callOnTimeout(this, [this] { TripTimerTimer(); });
  for (PaintBox* box : {paintBoxSs_, paintBoxRecc_}) {
    const MapBox which = box == paintBoxSs_ ? MapBox::Ss : MapBox::Recc;
    connect(box, &PaintBox::repaintWanted, this, [this, which] {
      SyncMapBoxes();
      DrawStageMap(which);
    });
  }

  // The speed buttons, panels, stage maps and results grid of the command table,
  // and the keys. PanelTrip0 also shows and hides the popup, done here.
  commands_ = std::make_unique<WindowCommands>(
      *this, *pageControl_, session_, dialogs_, [this] { AfterCommand(); },
      std::set<QString>{"PanelTrip0"});
  commands_->SetScale(layout_.Scale());

  connect(pageControl_, &QTabWidget::currentChanged, this, [this](int entered) {
    session_.PageControl1Changing(*this);
    currentPage_ = entered;
    PageControl1Change(entered);
  });
}

void FormMain::LoadControlsFromSession() {
  const Settings& settings = session_.WindowSettings();
  Find<QLineEdit>("EditPort")->setText(Q(settings.EditPort));
  Find<QLineEdit>("EditBps")->setText(Q(settings.EditBps));
  Find<QCheckBox>("CheckBoxMTK")->setChecked(settings.CheckBoxMTK);
  bool simulate = false;
  Extended mapK = 1;
  {
    const FixGuard guard(session_.State());
    simulate = session_.State().CheckBoxTest;
    mapK = session_.State().MapK;
  }
  Find<QCheckBox>("CheckBoxTest")->setChecked(simulate);
  // The map button's hint names the map service.
  Find<QToolButton>("SpeedButtonCurPos")->setToolTip(QUrl(Q(session_.Log().MapBaseUrl())).host());
  const QString k = Q(MapKCaption(mapK));
  Find<QLabel>("LabelMapK")->setText(k);
  Find<QLabel>("LabelMapK2")->setText(k);
  SyncDirectionButtons();
  SyncRuleButtons();
  stageMap_.SetHeadUp(session_.HeadingUp());
  SyncCsvSwitch();
  SyncDataPath();
  results_->Sync();
  ApplyViews(true);
}

// --- ConnectionView ---------------------------------------------------------

std::string FormMain::ButtonGpsCaption() const {
  return Find<QPushButton>("ButtonGps")->text().toStdString();
}

void FormMain::SetButtonGpsCaption(const std::string& caption) {
  Find<QPushButton>("ButtonGps")->setText(Q(caption));
}

void FormMain::SetButtonGpsEnabled(bool enabled) {
  Find<QPushButton>("ButtonGps")->setEnabled(enabled);
}

void FormMain::SetButtonDataPathEnabled(bool enabled) {
  Find<QPushButton>("ButtonDataPath")->setEnabled(enabled);
}

std::string FormMain::EditBpsText() const {
  return Find<QLineEdit>("EditBps")->text().toStdString();
}

void FormMain::ShowConfirmation(const std::string& text) {
  dialogs_.ShowNotice(text);
}

// The link's own news (the receiver lost, back again) goes into the list of
// received lines, where the co-driver looks for the receiver.
void FormMain::ShowLinkLine(const std::string& line) {
  gpsLines_.Insert(line);
  if (currentPage_ == kPageGps) SyncGpsList();
}

void FormMain::ShowSearchLine(const std::string& line) {
  Find<QLabel>("LabelGpsSearch")->setText(Q(line));
}

void FormMain::ShowReceiverKind(const std::string& kind) {
  Find<QLabel>("LabelGpsKind")->setText(Q(kind));
}

bool FormMain::MtkGlonass() const {
  return session_.WindowSettings().MtkGlonass;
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
  if (!timerCycle_.isActive()) timerCycle_.start();
}

void FormMain::RunTick() {
  session_.TimerCycleTimer(currentPage_);
  ApplyViews(false);
  SyncDirectionButtons();
  if (currentPage_ == kPageData) results_->Sync();
}

void FormMain::StopCycle() {
  timerCycle_.stop();
}

void FormMain::StartCycle() {
  timerCycle_.start();
}

std::vector<std::string> FormMain::MemoLines() const {
  const QString text = Find<QPlainTextEdit>("MemoLog")->toPlainText();
  QStringList memo = text.split(u'\n');
  // A final line end starts no line of its own, as the memo counts them.
  if (!memo.isEmpty() && memo.back().isEmpty()) memo.removeLast();
  std::vector<std::string> lines;
  lines.reserve(memo.size());
  for (const QString& line : memo) lines.push_back(line.toStdString());
  return lines;
}

void FormMain::SetMemoLines(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << Q(line);
  Find<QPlainTextEdit>("MemoLog")->setPlainText(text.join(u'\n'));
}

void FormMain::DrawStageMap(MapBox box) {
  stageMap_.DrawStageMap(box);
}

void FormMain::SyncMapBoxes() {
  stageMap_.SetBoxSize(MapBox::Ss, paintBoxSs_->width(), paintBoxSs_->height());
  stageMap_.SetBoxSize(MapBox::Recc, paintBoxRecc_->width(), paintBoxRecc_->height());
  const QColor face = palette().color(QPalette::Button);
  stageMap_.SetButtonFace((static_cast<Rgb>(face.red()) << 16) |
                          (static_cast<Rgb>(face.green()) << 8) | static_cast<Rgb>(face.blue()));
}

void FormMain::ApplyViews(bool all) {
  ViewSet& view = session_.View();
  std::vector<ViewSet::Id> ids = view.TakeChanged();
  if (viewWidgets_.size() < view.Size()) {
    // Controls the view gained since the last time: find their widgets once, and
    // compare later writes with what each widget was built showing.
    for (std::size_t id = viewWidgets_.size(); id < view.Size(); ++id) {
      QWidget* w = findChild<QWidget*>(Q(view.Name(static_cast<ViewSet::Id>(id))));
      viewWidgets_.push_back(w);
      viewsShown_.push_back(w ? ViewOfWidget(*w) : ControlView{});
    }
  }
  if (all) {
    ids.clear();
    for (std::size_t id = 0; id < view.Size(); ++id) ids.push_back(static_cast<ViewSet::Id>(id));
  }
  for (ViewSet::Id id : ids) {
    if (QWidget* w = viewWidgets_[id]) ApplyControlView(*w, view[id], viewsShown_[id]);
  }
}

void FormMain::AfterCommand() {
  // A press toggles a checkable button itself; show what the session holds.
  directionShown_.reset();
  SyncDirectionButtons();
  SyncRuleButtons();
  results_->Sync();
  ApplyViews(false);
}

void FormMain::SyncDirectionButtons() {
  const DirectionButtons& b = session_.Buttons();
  if (directionShown_ && directionShown_->Down == b.Down &&
      directionShown_->NeutralCaptionRed == b.NeutralCaptionRed) {
    return;
  }
  directionShown_ = b;
  const auto [plus, neutral, minus] = directionButtons_;
  plus->setChecked(b.Down == 1);
  neutral->setChecked(b.Down == 0);
  minus->setChecked(b.Down == -1);
  QPalette p = neutral->palette();
  p.setColor(QPalette::ButtonText, b.NeutralCaptionRed ? QColor(Qt::red) : QColor(Qt::black));
  neutral->setPalette(p);
}

void FormMain::SyncRuleButtons() {
  bool fia = false;
  {
    const FixGuard guard(session_.State());
    fia = session_.State().FiaRules;
  }
  Find<QToolButton>("SpeedButtonJrc")->setChecked(!fia);
  Find<QToolButton>("SpeedButtonWrc")->setChecked(fia);
}

void FormMain::SyncCsvSwitch() {
  Find<PanelLabel>("Panel1DbgCsv")->SetBevel(session_.Csv().On ? Bevel::Lowered : Bevel::None);
}

void FormMain::SyncDataPath() {
  Find<QLabel>("PanelDataPath")->setText(Q(DataPathCaption(session_.FileFolders())));
}

void FormMain::SyncGpsList() {
  const auto& lines = gpsLines_.Lines();
  for (int k = 0; k < gpsList_->count(); ++k) {
    const QString text = k < static_cast<int>(lines.size()) ? Q(lines[k]) : QString();
    QListWidgetItem* item = gpsList_->item(k);
    if (item->text() != text) item->setText(text);
  }
  if (gpsLines_.ScrollToTop()) {
    gpsList_->scrollToTop();
    gpsLines_.ScrolledToTop();
  }
}

// --- Pages ------------------------------------------------------------------

void FormMain::PageControl1Change(int entered) {
  // The session fills the memo on entering the Log page.
  session_.PageControl1Change(entered, *this);
  if (entered == kPageGps) {
    SyncGpsList();
  } else if (entered == kPageData) {
    results_->Sync();
  }
}

void FormMain::PanelTrip0DblClick() {
  if (session_.Popup().PanelTrip0DblClick(tripDlg_->isVisible())) {
    tripDlg_->ShowOnTop();
    TripTimerTimer();
  } else {
    tripDlg_->HideAndStop();
  }
}

void FormMain::TripTimerTimer() {
  if (session_.Popup().TripTimerTimer(tripDlg_->isVisible())) {
    ApplyViews(false);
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
  const double scale = ScaleToFit(screen->availableGeometry().size() - frame);
  resize(static_cast<int>(kDesignWidth * scale), static_cast<int>(kDesignHeight * scale));
}

void FormMain::ShowFullScreenOnItsScreen() {
  if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
    setGeometry(screen->geometry());
  }
  showFullScreen();
}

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
  SyncMapBoxes();
  FillLogPage();
}

void FormMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ApplyScale(ScaleToFit(size()));
  // The design, scaled, centred in whatever room is left over.
  const QRect design = layout_.Scaled(QRect(0, 0, kDesignWidth, kDesignHeight));
  content_->move((width() - design.width()) / 2, (height() - design.height()) / 2);
}

void FormMain::FillLogPage() {
  QWidget* page = logPage_;
  QWidget* strip = Find<QWidget>("Panel1");
  const int stripHeight = layout_.Scaled(65);
  strip->setGeometry(0, 0, page->width(), stripHeight);
  Find<QPlainTextEdit>("MemoLog")->setGeometry(0, stripHeight, page->width(),
                                               std::max(1, page->height() - stripHeight));
}

bool FormMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == logPage_ && event->type() == QEvent::Resize) FillLogPage();
  return QWidget::eventFilter(watched, event);
}

void FormMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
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

void FormMain::closeEvent(QCloseEvent* event) {
  if (shell_ && !shell_->FormCloseQuery()) {
    event->ignore();
    return;
  }
  timerCycle_.stop();
  tripDlg_->hide();
  if (shell_) shell_->FormClose();
  event->accept();
}

}  // namespace ordax
