#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <vector>

#include "ui/keypad_dialog.h"

namespace ordax::test {

// Presses keypad buttons of `dialog` by caption, each as one click, and lets
// the key events they post arrive.
inline void Press(QWidget* dialog, const std::vector<const char*>& captions) {
  for (const char* caption : captions) {
    QToolButton* found = nullptr;
    for (QToolButton* b : dialog->findChild<QWidget*>("Panel1")->findChildren<QToolButton*>()) {
      if (b->text() == QLatin1String(caption)) found = b;
    }
    ASSERT_NE(found, nullptr) << "no keypad button " << caption;
    QTest::mouseClick(found, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
}

// The keypad dialog shown modally, once it is in front: the co-driver presses
// then. Null when none is open.
inline KeypadDialog* ModalDialog() {
  auto* d = qobject_cast<KeypadDialog*>(QApplication::activeModalWidget());
  // The window system may report it active before the application has made
  // it its active window; keys reach it only after that.
  if (d && !QTest::qWaitFor([d] { return QApplication::activeWindow() == d; })) return nullptr;
  return d;
}

}  // namespace ordax::test
