#pragma once

#include "display/view_set.h"

namespace ordax {

// What the trip popup TripDlg shows and when its TripTimer runs. The window owns
// the dialog and the timer and asks this what to do: PanelTrip repeats the
// caption of PanelTrip0 in large figures every 50 ms while the popup shows.
class TripPopup {
 public:
  static constexpr int kTripTimerMs = 50;

  explicit TripPopup(ViewSet& view);

  // PanelTrip0DblClick, given whether the popup shows now: hides a showing
  // popup and stops the timer, or starts the timer for one to be shown topmost
  // without being modal. Returns whether the popup is to show.
  bool PanelTrip0DblClick(bool showing);
  // TripTimerTimer: copies PanelTrip0's caption unchanged, trailing blank and
  // all, while the popup shows; once it does not (the user closed it), stops the
  // timer. Returns whether the timer runs on.
  bool TripTimerTimer(bool showing);
  bool TimerRunning() const { return timerRunning_; }

 private:
  ViewSet& view_;
  ViewSet::Id trip0_;
  ViewSet::Id panelTrip_;
  bool timerRunning_ = false;
};

}  // namespace ordax
