// A map link with no program to open it is said in the window, not only on
// stderr; with xdg-open there it goes to xdg-open and nothing is said. On the
// X server, where Qt hands links to the desktop's opener.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/private_display.h"
#include "gps/qt_pump.h"
#include "platform/prompts.h"
#include "support/scratch_folder.h"
#include "ui/window_dialogs.h"

namespace ordax::test {
namespace {

using namespace std::chrono_literals;

// The texts of the messages `open` shows, each answered with its first button
// once its own event loop runs (a box answered while it shows would wait
// for ever).
std::vector<std::string> Messages(const std::function<void()>& open) {
  std::vector<std::string> texts;
  QTimer poll;
  poll.setInterval(10);
  const int level = QThread::currentThread()->loopLevel();
  poll.callOnTimeout([&] {
    if (QThread::currentThread()->loopLevel() <= level) return;
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      texts.push_back(box->text().toStdString());
      box->buttons().first()->click();
    }
  });
  poll.start();
  open();
  return texts;
}

TEST(LinkOpenerX11Test, ALinkNothingOpensIsSaidInTheWindow) {
  if (!TestDisplay()) GTEST_SKIP() << "no private X server";
  ScratchFolder bin;
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  unsetenv("BROWSER");
  unsetenv("DEFAULT_BROWSER");
  const std::string url = "https://maps.example/maps?q=35.3000000,137.1000000+(SS1)&hl=ja";
  QtWindowDialogs dialogs(nullptr);

  // No xdg-open, no browser on the path: first, as Qt keeps the opener it finds.
  setenv("PATH", bin.Path().c_str(), 1);
  EXPECT_EQ(Messages([&] { dialogs.OpenUrl(url); }),
            std::vector<std::string>{std::string(kNoLinkOpenerText) + "\n" + url});

  const std::string opened = bin.File("opened");
  {
    std::ofstream script(bin.File("xdg-open"));
    script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened << "'\n";
  }
  chmod(bin.File("xdg-open").c_str(), 0755);
  EXPECT_TRUE(Messages([&] { dialogs.OpenUrl(url); }).empty());
  setenv("PATH", path.c_str(), 1);
  ASSERT_TRUE(PumpUntil([&] { return std::ifstream(opened).good(); }, 5s));
  PumpFor(100ms);
  std::ifstream in(opened);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), url);
}

}  // namespace
}  // namespace ordax::test
