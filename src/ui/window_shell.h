#pragma once

namespace ordax {

// The program around the main window: it decides whether a close asked for
// goes ahead and runs the exit once it does. A window without one simply closes.
class WindowShell {
 public:
  virtual ~WindowShell() = default;
  // FormCloseQuery: whether the window may close now.
  virtual bool FormCloseQuery() = 0;
  // FormClose: the close has been accepted; the window is still up.
  virtual void FormClose() = 0;
};

}  // namespace ordax
