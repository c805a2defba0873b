#include "ui/key_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace ordax {

namespace {

// Codes of the numeric keypad, apart from the main keyboard's.
constexpr int kNumpad0 = 0x60;
constexpr int kDecimal = 0x6E;

}  // namespace

std::optional<int> VirtualKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  const bool keypad = event.modifiers() & Qt::KeypadModifier;
  const bool shift = event.modifiers() & Qt::ShiftModifier;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    return (keypad ? kNumpad0 : int{'0'}) + (key - Qt::Key_0);
  }
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vk::kReturn;
    case Qt::Key_Space:
      return vk::kSpace;
    // Qt reports what the key types, shifted when Shift is held. The plus key
    // types "+" shifted on both the US and the Japanese layout; the minus key
    // types "-", shifted "_" (US) or "=" (Japanese), and "=" unshifted is the
    // US plus key.
    case Qt::Key_Plus:
      return keypad ? vk::kAdd : vk::kOemPlus;
    case Qt::Key_Minus:
      return keypad ? vk::kSubtract : vk::kOemMinus;
    case Qt::Key_Underscore:
      return vk::kOemMinus;
    case Qt::Key_Equal:
      return shift ? vk::kOemMinus : vk::kOemPlus;
    case Qt::Key_Period:
      if (keypad) return kDecimal;
      break;
    default:
      break;
  }
  return std::nullopt;
}

KeyModifiers ModifiersOf(Qt::KeyboardModifiers modifiers) {
  KeyModifiers held = 0;
  if (modifiers & Qt::ShiftModifier) held |= kModShift;
  if (modifiers & Qt::ControlModifier) held |= kModCtrl;
  if (modifiers & Qt::AltModifier) held |= kModAlt;
  return held;
}

KeyPreview::KeyPreview(QWidget& window, Handler onKey, QObject* parent)
    : QObject(parent), window_(window), onKey_(std::move(onKey)) {
  qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
  qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != &window_) return false;
  // A key the focused control leaves unhandled goes on to its parents and
  // passes here again; only its first receiver counts.
  QWidget* first = QApplication::focusWidget();
  if (widget != (first ? first : &window_)) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (const std::optional<int> code = VirtualKeyOf(key)) {
    onKey_(*code, ModifiersOf(key.modifiers()));
  }
  return false;
}

}  // namespace ordax
