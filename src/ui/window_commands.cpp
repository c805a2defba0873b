/*
 * Turns clicks, double clicks and keys into session commands. Wire makes its connections once,
 * during construction, so the controls must exist by then. Mouse gestures meet in Touch and keys
 * arrive in FormKeyDown; both call after_ when the session has returned.
 */
#include "ui/window_commands.h"

#include <QAbstractButton>
#include <QTabWidget>
#include <QTableView>

#include "commands/key_table.h"
#include "session/command_table.h"
#include "session/trip_session.h"
#include "ui/key_preview.h"
#include "ui/paint_box.h"
#include "ui/panel_label.h"

namespace ordax {

namespace {

// The results grid shows the table's headings as its header, so view row 0 is
// table row 1.
constexpr const char* kResultsGrid = "StringGridSs";

std::string Name(const QObject& o) {
  return o.objectName().toStdString();
}

}  // namespace

WindowCommands::WindowCommands(QWidget& window, QTabWidget& pages, TripSession& session,
                               Confirmation& ask, std::function<void()> after,
                               const std::set<QString>& ownWiring)
    : window_(window),
      pages_(pages),
      session_(session),
      ask_(ask),
      after_(std::move(after)),
      keypad_(&window) {
  // Owned by this object, so no key reaches it once the commands are gone.
  new KeyPreview(
      window, [this](int key, KeyModifiers held) { FormKeyDown(key, held); }, this);
  Wire(ownWiring);
}

WindowCommands::~WindowCommands() = default;

void WindowCommands::Wire(const std::set<QString>& ownWiring) {
  auto has = [&](Gesture what, const QObject& o) {
    // A control is connected only if the window does not handle it itself and the command table
    // knows this gesture for its name.
    return !ownWiring.contains(o.objectName()) && FindCommand(what, Name(o)) != nullptr;
  };
  for (QAbstractButton* button : window_.findChildren<QAbstractButton*>()) {
    if (!has(Gesture::Press, *button)) continue;
    // clicked, not toggled: setChecked does not emit clicked, so a view applied to a button runs
    // no command. On a press, clicked follows toggled, when ViewBinding has already put the button
    // back.
    connect(button, &QAbstractButton::clicked, this,
            [this, name = button->objectName()] { Touch(Gesture::Press, name, 0); });
  }
  for (PanelLabel* panel : window_.findChildren<PanelLabel*>()) {
    if (!has(Gesture::DblClick, *panel)) continue;
    connect(panel, &PanelLabel::doubleClicked, this,
            [this, name = panel->objectName()] { Touch(Gesture::DblClick, name, 0); });
  }
  for (PaintBox* box : window_.findChildren<PaintBox*>()) {
    if (!has(Gesture::DblClick, *box)) continue;
    connect(box, &PaintBox::doubleClicked, this,
            [this, name = box->objectName()] { Touch(Gesture::DblClick, name, 0); });
  }
  auto* grid = window_.findChild<QTableView*>(kResultsGrid);
  // A window without the grid is accepted and simply gets no connection.
  if (grid && has(Gesture::DblClick, *grid)) {
    connect(grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
      Touch(Gesture::DblClick, kResultsGrid, index.row() + 1);
    });
  }
}

void WindowCommands::Touch(Gesture what, const QString& control, int row) {
  const std::string name = control.toStdString();
  if (what == Gesture::Press) {
    session_.Press(name, keypad_, ask_);
  } else {
    session_.DblClick(name, row, keypad_, ask_);
  }
  after_();
}

void WindowCommands::FormKeyDown(int key, KeyModifiers held) {
  // The qualifier is needed: inside the class the plain name finds this member, not the free
  // function.
  const std::optional<KeyCommand> command = ordax::FormKeyDown(pages_.currentIndex(), key, held);
  // A key with no command on this page changes nothing, so after_ is skipped.
  if (!command) return;
  // Row 0, as for the controls other than the grid.
  session_.RunCommand(command->Kind, command->Control, 0, keypad_, ask_);
  after_();
}

}  // namespace ordax
