#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <set>

#include "commands/key_table.h"
#include "platform/prompts.h"
#include "ui/keypad_host.h"

class QTabWidget;
class QWidget;

namespace ordax {

class TripSession;

// The co-driver's commands on the window: every control the session's command
// table names is connected to it by the control's name (a speed button's
// click, a panel's or stage map's double click, a double click on the results
// grid with its row), and the window's key preview runs what FormKeyDown finds
// for the page shown. Commands ask through the window's keypad dialogs and
// question box; `after` runs once a command has returned, to show what it
// changed.
class WindowCommands final : public QObject {
 public:
  // `ownWiring`: controls the window handles itself.
  WindowCommands(QWidget& window, QTabWidget& pages, TripSession& session, Confirmation& ask,
                 std::function<void()> after, const std::set<QString>& ownWiring);
  ~WindowCommands() override;

  // The keypad dialogs follow the window's scale.
  void SetScale(double scale) { keypad_.SetScale(scale); }
  KeypadHost& Keypad() { return keypad_; }

  // FormKeyDown of the window: the command of `key` on the page shown, run as
  // its handler whether or not its control could be touched now.
  void FormKeyDown(int key, KeyModifiers held);

 private:
  void Wire(const std::set<QString>& ownWiring);
  void Touch(Gesture what, const QString& control, int row);

  QWidget& window_;
  QTabWidget& pages_;
  TripSession& session_;
  Confirmation& ask_;
  std::function<void()> after_;
  QtKeypadHost keypad_;
};

}  // namespace ordax
