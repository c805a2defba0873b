/*
 * Runs a small window with one caption and a timer. ShowOnTop and HideAndStop are the outside
 * controls. In between, an application-wide event filter hides the window when a modal one
 * appears, and heldBack_ remembers that it has to return. The timer keeps running during that
 * time, as only HideAndStop stops it.
 */
#include "ui/trip_dlg.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "display/window_switches.h"
#include "ui/design_style.h"

namespace ordax {

namespace {

constexpr int kClientWidth = 293;
constexpr int kClientHeight = 108;
constexpr int kFontPixels = 96;

int Scaled(int pixels, double scale) {
  // Rounds to the nearest pixel, halves upwards for positive sizes: 293 at 1.5 is 439.5 and gives
  // 440.
  return static_cast<int>(std::lround(pixels * scale));
}

bool IsModalWindow(const QObject* o) {
  const auto* w = qobject_cast<const QWidget*>(o);
  return w && w->isWindow() && w->isModal();
}

bool AnyModalWindowShown() {
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->isModal()) return true;
  }
  return false;
}

}  // namespace

TripDlg::TripDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      panelTrip_(new QLabel(this)) {
  setObjectName("TripDlg");
  setWindowTitle("Trip");
  setModal(false);
  panelTrip_->setObjectName("PanelTrip");
  panelTrip_->setText("99.99");
  panelTrip_->setAlignment(Qt::AlignCenter);
  panelTrip_->setAutoFillBackground(true);
  QPalette p = panelTrip_->palette();
  p.setColor(QPalette::Window, Qt::black);
  p.setColor(QPalette::WindowText, Qt::white);
  panelTrip_->setPalette(p);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panelTrip_);
  tripTimer_.setObjectName("TripTimer");
  tripTimer_.setInterval(TripPopup::kTripTimerMs);
  // Needs panelTrip_, and fixes the size that ShowOnTop halves to centre the window.
  SetScale(1.0);
  // Installed on the application because a modal window can belong to any parent.
  qApp->installEventFilter(this);
}

bool TripDlg::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::Show || type == QEvent::Hide) && watched != this && IsModalWindow(watched)) {
    if (type == QEvent::Show && isVisible()) {
      heldBack_ = true;
      hide();
    } else if (type == QEvent::Hide && heldBack_) {
      // Once the dialog is gone: another may open right after it.
      QTimer::singleShot(0, this, [this] { ComeBackAfterDialogs(); });
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TripDlg::ComeBackAfterDialogs() {
  // If another modal window is up by now, heldBack_ stays set and the hiding of that one queues
  // the next try.
  if (!heldBack_ || AnyModalWindowShown()) return;
  heldBack_ = false;
  show();
  raise();
}

void TripDlg::SetScale(double scale) {
  panelTrip_->setFont(DesignFont(FontFace::Tahoma, Scaled(kFontPixels, scale), true));
  setFixedSize(Scaled(kClientWidth, scale), Scaled(kClientHeight, scale));
}

void TripDlg::ShowOnTop() {
  if (!placed_) {
    // Centred on the screen the first time; where the user left it after that.
    const QScreen* screen =
        parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
    placed_ = true;
  }
  show();
  raise();
  tripTimer_.start();
}

void TripDlg::HideAndStop() {
  // Cleared so that a queued ComeBackAfterDialogs finds nothing to bring back.
  heldBack_ = false;
  tripTimer_.stop();
  hide();
}

}  // namespace ordax
