/*
 * Turns clicks and page changes into switch state. The orientation and night switches keep theirs
 * in the ViewSet itself, so the bevel or pressed state is the only copy and reading it asks the
 * view. The page switch keeps an index and moves text between log and memo; its Changing step must
 * run before Change, because it tests the page still selected.
 */
#include "display/window_switches.h"

namespace ordax {

void PageSwitch::PageControl1Changing(LogMemo& memo) {
  if (selected_ == kPageLog) TakeOverMemo(memo);
}

// Selecting the Log page again refills the memo too, overwriting edits that were not taken over
// first.
bool PageSwitch::PageControl1Change(int index, LogMemo& memo) {
  if (index < 0 || index >= kPageCount) return false;
  selected_ = index;
  // While the page stays selected the memo is not refreshed; new entries show
  // the next time it is entered.
  if (selected_ == kPageLog) memo.SetMemoLines(log_.Lines());
  return true;
}

bool PageSwitch::TakeOverMemo(const LogMemo& memo) {
  return log_.TakeOverEdits(memo.MemoLines());
}

namespace {

// Design leaves the bevel at None, which HeadingUp reads as false; lowering it makes a newly added
// panel start heading-up.
ControlView LoweredSwitch() {
  ControlView v = Design("^");
  v.BevelOuter = Bevel::Lowered;
  return v;
}

}  // namespace

HeadUpSwitch::HeadUpSwitch(ViewSet& view)
    : view_(view), panel_(view.Add("PanelHeadUp", LoweredSwitch())) {}

void HeadUpSwitch::PanelHeadUpClick() {
  view_.SetBevel(panel_,
                 view_[panel_].BevelOuter == Bevel::Raised ? Bevel::Lowered : Bevel::Raised);
}

void HeadUpSwitch::SetHeadingUp(bool headingUp) {
  view_.SetBevel(panel_, headingUp ? Bevel::Lowered : Bevel::Raised);
}

bool HeadUpSwitch::HeadingUp() const {
  return view_[panel_].BevelOuter == Bevel::Lowered;
}

NightSwitch::NightSwitch(ViewSet& view)
    : view_(view), button_(view.Add("SpeedButtonNight", Design("Night"))) {}

void NightSwitch::SpeedButtonNightClick() {
  SetNight(!Night());
}

void NightSwitch::SetNight(bool night) {
  view_.SetDown(button_, night);
}

bool NightSwitch::Night() const {
  return view_[button_].Down;
}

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
  // SetCaption compares first, so a tick with an unchanged caption marks nothing as changed.
  view_.SetCaption(panelTrip_, view_[trip0_].Caption);
  return true;
}

namespace {

ControlView Held(ControlView v) {
  v.Down = true;
  return v;
}

}  // namespace

DirectionButtonsView::DirectionButtonsView(ViewSet& view)
    : view_(view),
      plus_(view.Add("SpeedButtonPlus", Held(Design("+")))),
      neutral_(view.Add("SpeedButtonNeutral", Design("N"))),
      minus_(view.Add("SpeedButtonMinus", Design("-"))) {}

// At most one button ends up held: 1, 0 and -1 pick plus, neutral and minus, and any other value
// releases all three.
void DirectionButtonsView::Write(const DirectionButtons& b) {
  view_.SetDown(plus_, b.Down == 1);
  view_.SetDown(neutral_, b.Down == 0);
  view_.SetDown(minus_, b.Down == -1);
  view_.SetColor(neutral_, b.NeutralCaptionRed ? kRed : kBlack);
}

}  // namespace ordax
