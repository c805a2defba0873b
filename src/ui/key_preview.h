#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "commands/key_table.h"

class QKeyEvent;
class QWidget;

namespace ordax {

// The key table's code of the key a Qt key event reports; nothing for a key
// the table has no code for. Letters and digits of the main keyboard are their
// ASCII codes, keypad digits and signs keep codes of their own so they never
// pass for the main keyboard's.
std::optional<int> VirtualKeyOf(const QKeyEvent& event);
// Shift, Ctrl and Alt of a key event; the system key and the keypad flag are
// not modifiers here.
KeyModifiers ModifiersOf(Qt::KeyboardModifiers modifiers);

// Key preview: sees every key press meant for `window`, wherever in it the
// focus is, before the focused control does, hands it to `onKey`, and then lets
// it go on to that control unchanged.
class KeyPreview final : public QObject {
 public:
  using Handler = std::function<void(int key, KeyModifiers held)>;
  KeyPreview(QWidget& window, Handler onKey, QObject* parent);
  ~KeyPreview() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  Handler onKey_;
};

}  // namespace ordax
