#pragma once

#include <string>
#include <vector>

#include "display/pages.h"
#include "display/view_set.h"
#include "engine/count_direction.h"
#include "record/event_log.h"

namespace ordax {

// The window's switches: the page control, the map orientation, the trip
// popup and the count-direction buttons.

// MemoLog on the Log page: an editable copy of the event log. The window
// implements it on its text box; lines are counted as the box lists them (a
// final line end adds no empty line).
class LogMemo {
 public:
  virtual ~LogMemo() = default;
  virtual std::vector<std::string> MemoLines() const = 0;
  virtual void SetMemoLines(const std::vector<std::string>& lines) = 0;
};

// The selected page of PageControl1 and what changing it does to the Log page:
// entering it fills the memo with the event log, leaving it takes the user's
// edits over into the log unless entries came in meanwhile. The program starts
// on the GPS page.
class PageSwitch {
 public:
  explicit PageSwitch(EventLog& log) : log_(log) {}

  int Selected() const { return selected_; }

  // PageControl1Changing, while the page being left is still selected.
  void PageControl1Changing(LogMemo& memo);
  // PageControl1Change, once `index` is selected; an index of no page changes
  // nothing and returns false.
  bool PageControl1Change(int index, LogMemo& memo);

  // The take-over alone, as leaving the Log page (and closing the program on it)
  // does it. Returns whether the memo replaced the log.
  bool TakeOverMemo(const LogMemo& memo);

 private:
  EventLog& log_;
  int selected_ = kPageGps;
};

// PanelHeadUp in the header bar: its bevel is the map orientation. Lowered is
// heading-up, the stage maps turn with the heading; raised is north-up. The
// map reads it whenever it draws.
class HeadUpSwitch {
 public:
  explicit HeadUpSwitch(ViewSet& view);

  // PanelHeadUpClick: a raised bevel is lowered, any other state raised.
  void PanelHeadUpClick();
  void SetHeadingUp(bool headingUp);
  bool HeadingUp() const;

 private:
  ViewSet& view_;
  ViewSet::Id panel_;
};

// SpeedButtonNight in the header bar: held down, the window shows its night
// colours (dark, figures dimmed, the stage map dark too); up, its day colours.
class NightSwitch {
 public:
  explicit NightSwitch(ViewSet& view);

  // SpeedButtonNightClick: night to day, day to night.
  void SpeedButtonNightClick();
  void SetNight(bool night);
  bool Night() const;

 private:
  ViewSet& view_;
  ViewSet::Id button_;
};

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

// The count-direction buttons "+", "N" and "-" of the header bar as the view
// holds them: the button of DirectionButtons::Down held down, the "N" caption
// red while NeutralCaptionRed.
class DirectionButtonsView {
 public:
  // Adds the three in their design state: "+" down, black captions.
  explicit DirectionButtonsView(ViewSet& view);

  void Write(const DirectionButtons& b);

 private:
  ViewSet& view_;
  ViewSet::Id plus_, neutral_, minus_;
};

}  // namespace ordax
