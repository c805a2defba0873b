#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;

namespace ordax {

class DesignLayout;

// TripDlg: the trip meter of the Recc page again, in very large figures, in a
// window of its own that stays above all others. Hidden until PanelTrip0 is
// double-clicked; TripTimer copies PanelTrip0's caption while it shows.
class TripDlg final : public QDialog {
 public:
  // `source` is PanelTrip0.
  TripDlg(QLabel* source, QWidget* parent);

  // PanelTrip0DblClick: hides a showing popup, else shows it on top of all
  // windows and starts TripTimer.
  void Toggle();
  void TripTimerTimer();
  // Sizes and font follow the main window's scale.
  void SetScale(double scale);

  const QTimer& TripTimer() const { return tripTimer_; }
  QLabel* PanelTrip() const { return panelTrip_; }

 private:
  QLabel* source_;
  QLabel* panelTrip_;
  QTimer tripTimer_;
  bool placed_ = false;
  double scale_ = 1.0;
};

}  // namespace ordax
