// The shell's X11 parts run on a private X server (Xvfb) with the window on
// Qt's xcb platform; without Xvfb the tests skip.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "e2e/private_display.h"

namespace ordax::test {

namespace {
std::unique_ptr<PrivateDisplay> g_display;
std::unique_ptr<PrivateWindowManager> g_wm;
}  // namespace

PrivateDisplay* TestDisplay() {
  return g_display && g_display->Started() ? g_display.get() : nullptr;
}

}  // namespace ordax::test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  using ordax::test::g_display;
  using ordax::test::g_wm;
  if (!testing::GTEST_FLAG(list_tests)) {
    g_display = ordax::test::StartTestDisplay("1024x600", g_wm);
  }
  if (ordax::test::TestDisplay()) {
    setenv("DISPLAY", g_display->Name().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  } else {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  unsetenv("WAYLAND_DISPLAY");
  int result = 0;
  {
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    result = RUN_ALL_TESTS();
  }
  g_wm.reset();
  g_display.reset();
  return result;
}
