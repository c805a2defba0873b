#pragma once

#include <string>
#include <vector>

#include "display/pages.h"
#include "record/event_log.h"

namespace ordax {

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

}  // namespace ordax
