/*
 * Keeps one flag for whether the popup's timer runs and, on each tick while the popup shows,
 * mirrors one panel's caption into the other through the shared ViewSet.
 */
#include "display/trip_popup.h"

namespace ordax {

TripPopup::TripPopup(ViewSet& view)
    : view_(view),
      trip0_(view.Add("PanelTrip0", Design("0.00 ", kWhite))),
      panelTrip_(view.Add("PanelTrip", Design("99.99", kWhite))) {}

bool TripPopup::PanelTrip0DblClick(bool showing) {
  timerRunning_ = !showing;
  return timerRunning_;
}

bool TripPopup::TripTimerTimer(bool showing) {
  if (!showing) {
    timerRunning_ = false;
    return false;
  }
  view_.SetCaption(panelTrip_, view_[trip0_].Caption);
  return true;
}

}  // namespace ordax
