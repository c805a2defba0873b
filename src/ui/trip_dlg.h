#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;

namespace ordax {

// TripDlg: the trip meter of the Recc page again, in very large figures, in a
// window of its own that stays above all others. The window shows and hides it
// and drives TripTimer as the session's trip popup says; PanelTrip's caption
// comes through the view like every other control's. While a modal dialog or
// message is open the popup steps aside, as it would cover it, and comes back
// once the last one has closed.
class TripDlg final : public QDialog {
 public:
  explicit TripDlg(QWidget* parent);

  // Shows the popup topmost, not modal, centred on the screen the first time,
  // and starts TripTimer.
  void ShowOnTop();
  // Stops TripTimer and hides the popup.
  void HideAndStop();
  // Showing, or only stepped aside for a dialog.
  bool Shown() const { return isVisible() || heldBack_; }
  bool HeldBack() const { return heldBack_; }
  // Sizes and font follow the main window's scale.
  void SetScale(double scale);

  QTimer& TripTimer() { return tripTimer_; }
  QLabel* PanelTrip() const { return panelTrip_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ComeBackAfterDialogs();

  QLabel* panelTrip_;
  QTimer tripTimer_;
  bool placed_ = false;
  bool heldBack_ = false;
};

}  // namespace ordax
