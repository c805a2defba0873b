#include "display/page_switch.h"

namespace ordax {

void PageSwitch::PageControl1Changing(LogMemo& memo) {
  if (selected_ == kPageLog) TakeOverMemo(memo);
}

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

}  // namespace ordax
