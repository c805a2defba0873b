#pragma once

#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "feedview/feed_follower.h"
#include "feedview/track_plot.h"

namespace ordax {

// The track so far, one colour per phase.
class TrackPlotWidget : public QWidget {
 public:
  explicit TrackPlotWidget(QWidget* parent = nullptr);
  void SetTrack(const std::deque<FeedRecord>* track);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const std::deque<FeedRecord>* track_ = nullptr;
};

// The companion's window, captioned "ORDAX transceiver": while it is open the
// car refuses to close. It shows what FeedFollower reads, twice a second.
class FeedWindow : public QWidget {
 public:
  static constexpr int kNewestRows = 20;

  explicit FeedWindow(FeedFollower& follower, QWidget* parent = nullptr);

  // One poll and, when anything changed, the new view.
  void PollNow();

 private:
  void ShowStatus();
  void ShowRecords();

  FeedFollower& follower_;
  QLabel* status_;
  QTableWidget* table_;
  TrackPlotWidget* plot_;
  QTimer poll_;
};

}  // namespace ordax
