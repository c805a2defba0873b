#include "ui/trip_dlg.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "ui/design_style.h"

namespace ordax {

namespace {

constexpr int kClientWidth = 293;
constexpr int kClientHeight = 108;
constexpr int kFontPixels = 96;

}  // namespace

TripDlg::TripDlg(QLabel* source, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      source_(source),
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
  tripTimer_.setInterval(50);
  tripTimer_.callOnTimeout([this] { TripTimerTimer(); });
  SetScale(1.0);
}

void TripDlg::SetScale(double scale) {
  scale_ = scale;
  panelTrip_->setFont(
      DesignFont(FontFace::Tahoma, static_cast<int>(std::lround(kFontPixels * scale)), true));
  setFixedSize(static_cast<int>(std::lround(kClientWidth * scale)),
               static_cast<int>(std::lround(kClientHeight * scale)));
}

void TripDlg::Toggle() {
  if (isVisible()) {
    tripTimer_.stop();
    hide();
    return;
  }
  if (!placed_) {
    // Centred on the screen the first time; where the user left it after that.
    const QScreen* screen =
        parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
    placed_ = true;
  }
  panelTrip_->setText(source_->text());
  show();
  raise();
  tripTimer_.start();
}

void TripDlg::TripTimerTimer() {
  if (!isVisible()) {
    tripTimer_.stop();
    return;
  }
  if (panelTrip_->text() != source_->text()) panelTrip_->setText(source_->text());
}

}  // namespace ordax
