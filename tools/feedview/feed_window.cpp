/*
 * Shows the followed track as a status line, a table of the newest records and a plot. A timer
 * calls PollNow, which asks the follower for news and redraws when something changed. The plot
 * reads the follower's own deque through a pointer, so records are not copied for it, and the
 * follower has to outlive the window. Polling and painting both run on the GUI thread, so the
 * deque does not change during a paint.
 */
#include "feedview/feed_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

#include "feedview/feed_text.h"

namespace ordax {

namespace {

// These colours are repeated as hex text in the legend of FeedWindow's constructor; change both
// together.
QColor PhaseColour(int32_t phase) {
  switch (phase) {
    case 0:
      return QColor(0x1e, 0x64, 0xc8);  // liaison: blue
    case 1:
      return QColor(0xe0, 0x8c, 0x00);  // stage armed: orange
    case 2:
      return QColor(0xd0, 0x20, 0x20);  // stage or recce: red
    default:
      return QColor(0x80, 0x80, 0x80);
  }
}

QString Text(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

TrackPlotWidget::TrackPlotWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("FeedPlot");
  setMinimumSize(320, 320);
}

// Keeps the pointer, not a copy, so the deque must stay alive while the widget may paint. The call
// is also what schedules the repaint, even when the pointer is the same as before.
void TrackPlotWidget::SetTrack(const std::deque<FeedRecord>* track) {
  track_ = track;
  update();
}

void TrackPlotWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (track_ == nullptr) return;
  p.setRenderHint(QPainter::Antialiasing);
  // The fit is worked out anew at each paint, so a resized window rescales the track. The margin
  // of 12 pixels leaves room for the car's dot, 5 pixels in radius, at the edge.
  const std::vector<PlotRun> runs = PlotTrack(*track_, width(), height(), 12);
  for (const PlotRun& run : runs) {
    QPainterPath path;
    for (std::size_t i = 0; i < run.Points.size(); ++i) {
      const QPointF at(run.Points[i].X, run.Points[i].Y);
      if (i == 0) {
        path.moveTo(at);
      } else {
        path.lineTo(at);
      }
    }
    p.setPen(QPen(PhaseColour(run.Phase), 2));
    p.drawPath(path);
  }
  // The last point of the last run is the newest record with a plausible position, which need not
  // be the newest record of all.
  if (!runs.empty() && !runs.back().Points.empty()) {
    const PlotPoint& last = runs.back().Points.back();
    p.setPen(Qt::NoPen);
    p.setBrush(PhaseColour(runs.back().Phase));
    p.drawEllipse(QPointF(last.X, last.Y), 5, 5);  // the car
  }
}

FeedWindow::FeedWindow(FeedFollower& follower, QWidget* parent)
    : QWidget(parent), follower_(follower) {
  setWindowTitle("ORDAX transceiver");
  status_ = new QLabel(this);
  status_->setObjectName("FeedStatus");
  // The five columns match the order of the cells array in ShowRecords, which also picks alignment
  // and colour by column number.
  table_ = new QTableWidget(0, 5, this);
  table_->setObjectName("FeedTable");
  table_->setHorizontalHeaderLabels({"time", "latitude", "longitude", "km/h", "phase"});
  table_->verticalHeader()->setVisible(false);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  plot_ = new TrackPlotWidget(this);
  auto* legend = new QLabel(
      "<span style='color:#1e64c8'>liaison</span> &nbsp; "
      "<span style='color:#e08c00'>SS armed</span> &nbsp; "
      "<span style='color:#d02020'>SS / recce</span>",
      this);

  auto* left = new QVBoxLayout;
  left->addWidget(status_);
  left->addWidget(table_, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(plot_, 1);
  right->addWidget(legend);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right, 1);
  resize(900, 480);

  poll_.setInterval(500);
  connect(&poll_, &QTimer::timeout, this, [this] { PollNow(); });
  poll_.start();
  // The first result is ignored on purpose: with no block the status stays Missing and Poll
  // returns false, yet the window still needs its first text.
  follower_.Poll();
  ShowStatus();
  ShowRecords();
}

void FeedWindow::PollNow() {
  if (!follower_.Poll()) return;
  ShowStatus();
  ShowRecords();
}

void FeedWindow::ShowStatus() {
  const QString name = Text(follower_.Name());
  const FeedHeader& h = follower_.Header();
  QString line;
  switch (follower_.State()) {
    case FeedFollower::Status::Missing:
      line = name + ": waiting for the car";
      break;
    case FeedFollower::Status::Unreadable:
      line = Text(follower_.Error());
      break;
    case FeedFollower::Status::Following:
    case FeedFollower::Status::Ended:
      line = QString("%1: %2 records, next slot %3, last written %4:%5")
                 .arg(name)
                 .arg(follower_.Track().size())
                 .arg(h.WriteIndex)
                 .arg(h.LastHour, 2, 10, QChar('0'))
                 .arg(h.LastMinute, 2, 10, QChar('0'));
      if (follower_.State() == FeedFollower::Status::Ended) line += " (the car has ended)";
      break;
  }
  status_->setText(line);
}

void FeedWindow::ShowRecords() {
  const std::deque<FeedRecord>& track = follower_.Track();
  const int rows = static_cast<int>(std::min<std::size_t>(track.size(), kNewestRows));
  table_->setRowCount(rows);
  for (int row = 0; row < rows; ++row) {
    // Row 0 is the newest record: with 50 records it takes index 49, and row 19 takes index 31 - 1
    // = 30.
    const FeedRecord& r = track[track.size() - 1 - static_cast<std::size_t>(row)];
    const FeedRecordText t = RecordText(r);
    const QString cells[] = {Text(t.Time), Text(t.Lat), Text(t.Lon), Text(t.Speed),
                             Text(PhaseName(r.Phase))};
    for (int col = 0; col < 5; ++col) {
      auto* item = new QTableWidgetItem(cells[col]);
      if (col >= 1 && col <= 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The phase colour is set before the corrupt check, which paints over the default colour of
      // a damaged position or speed cell.
      if (col == 4) item->setForeground(PhaseColour(r.Phase));
      if (cells[col] == kCorruptText) item->setForeground(Qt::red);
      // The table takes ownership of the item and deletes the one it replaces, so refilling the
      // rows leaks nothing.
      table_->setItem(row, col, item);
    }
  }
  plot_->SetTrack(&track);
}

}  // namespace ordax
