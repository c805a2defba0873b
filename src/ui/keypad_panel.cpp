#include "ui/keypad_panel.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QToolButton>

#include "ui/control_builder.h"
#include "ui/design_style.h"

namespace ordax {

namespace {

struct KeypadKey {
  const char* name;
  const char* caption;
  int row;
  int column;  // 3: the control column
  Qt::Key key;
  const char* text;  // what the key types, as a keyboard reports it
  Qt::KeyboardModifiers modifiers;
};

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;

// The decimal key is the numeric keypad's, which types "." whatever the layout.
constexpr KeypadKey kKeys[] = {
    {"SpeedButton7", "7", 0, 0, Qt::Key_7, "7", kNone},
    {"SpeedButton8", "8", 0, 1, Qt::Key_8, "8", kNone},
    {"SpeedButton9", "9", 0, 2, Qt::Key_9, "9", kNone},
    {"SpeedButtonTAB", "tab", 0, 3, Qt::Key_Tab, "\t", kNone},
    {"SpeedButton4", "4", 1, 0, Qt::Key_4, "4", kNone},
    {"SpeedButton5", "5", 1, 1, Qt::Key_5, "5", kNone},
    {"SpeedButton6", "6", 1, 2, Qt::Key_6, "6", kNone},
    {"SpeedButtonR", ">", 1, 3, Qt::Key_Right, "", kNone},
    {"SpeedButton1", "1", 2, 0, Qt::Key_1, "1", kNone},
    {"SpeedButton2", "2", 2, 1, Qt::Key_2, "2", kNone},
    {"SpeedButton3", "3", 2, 2, Qt::Key_3, "3", kNone},
    {"SpeedButtonL", "<", 2, 3, Qt::Key_Left, "", kNone},
    {"SpeedButton0", "0", 3, 0, Qt::Key_0, "0", kNone},
    {"SpeedButtonDOT", ".", 3, 1, Qt::Key_Period, ".", Qt::KeypadModifier},
    {"SpeedButtonBS", "BS", 3, 3, Qt::Key_Backspace, "\b", kNone},
};

constexpr Rgb kButtonFace = 0xF0F0F0;
constexpr Rgb kDisabledText = 0xA0A0A0;
constexpr int kButtonFont = 24;

// Press and release go to the window's focus widget through the event queue,
// as the keyboard's do; the button itself never has the focus.
void SendKey(QWidget* window, const KeypadKey& k) {
  QWidget* target = window->focusWidget();
  if (!target) return;
  const QString text = QString::fromLatin1(k.text);
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, k.key, k.modifiers, text));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, k.key, k.modifiers, text));
}

}  // namespace

KeypadPanel::KeypadPanel(ControlBuilder& b, QPoint origin) : QFrame(b.Parent()) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setFocusPolicy(Qt::NoFocus);
  b.Place(this, "Panel1", {origin.x(), origin.y(), kWidth, kHeight}, 0);
  ControlBuilder inside(b, this);
  for (const KeypadKey& k : kKeys) {
    const int x = k.column == 3 ? kControlColumn : kControlColumn - (3 - k.column) * kPitch;
    const int y = 4 + k.row * kPitch;
    QToolButton* button = inside.SpeedButton(k.name, {x, y, kButtonSize, kButtonSize}, k.caption,
                                             kButtonFace, kButtonFont);
    // A key that does nothing here ("tab" with one field) looks it.
    QPalette p = button->palette();
    p.setColor(QPalette::Disabled, QPalette::ButtonText, ToQColor(kDisabledText));
    button->setPalette(p);
    QObject::connect(button, &QToolButton::clicked, this, [this, &k] { SendKey(window(), k); });
  }
}

void KeypadPanel::SetTabEnabled(bool enabled) {
  Button("SpeedButtonTAB")->setEnabled(enabled);
}

QToolButton* KeypadPanel::Button(const char* name) const {
  return findChild<QToolButton*>(QString::fromLatin1(name));
}

}  // namespace ordax
