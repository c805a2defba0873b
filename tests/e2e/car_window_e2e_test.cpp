// ordax-car on a private X server against ordax-gpssim: the window maps,
// "open" connects the receiver, the header shows a valid fix and a clock that
// moves on the screen, and closing writes the day's files.
#include <gtest/gtest.h>
#include <signal.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/x11_client.h"
#include "car_process.h"
#include "gps/qt_pump.h"
#include "gps/sim_process.h"
#include "private_display.h"
#include "support/scratch_folder.h"

namespace ordax::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kCaption = "ORDAX for RALLY CAR Ver1.10";

// The main window's place on the screen, as the X server has it (inside the
// window manager's frame when one runs).
std::optional<QRect> FindWindow() {
  X11Client x(TestDisplay()->Name());
  const std::vector<xcb_window_t> shown = x.TopLevels(kCaption, true);
  if (shown.size() != 1) return std::nullopt;
  const X11Client::Rect r = x.Geometry(shown.front());
  if (r.width <= 0) return std::nullopt;
  return QRect(r.x, r.y, r.width, r.height);
}

QImage Grab(const QRect& area) {
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Text pixels: darker than the bar's face.
bool Dark(QRgb c) {
  return qGray(c) < 96;
}
bool Red(QRgb c) {
  return qRed(c) > 160 && qGreen(c) < 96 && qBlue(c) < 96;
}

// "available" has ascenders (the l's and the b) above the x-height; the
// dashes of "- - - - - -" stand at mid-height. Counts dark pixels in the top
// third of the text and red pixels anywhere.
struct StatusInk {
  int high = 0;
  int red = 0;
};
StatusInk Ink(const QImage& label) {
  StatusInk ink;
  for (int y = 0; y < label.height(); ++y) {
    for (int x = 0; x < label.width(); ++x) {
      const QRgb c = label.pixel(x, y);
      if (y < label.height() * 2 / 5 && Dark(c)) ++ink.high;
      if (Red(c)) ++ink.red;
    }
  }
  return ink;
}

TEST(CarWindowE2eTest, OpenConnectsTheHeaderShowsAFixAndTheClockMovesOnTheScreen) {
  if (!TestDisplay()) GTEST_SKIP() << "no private X server";
  ScratchFolder dir;
  const CarFolder folder(dir);
  SimProcess sim(dir.File("gps"), dir.File("gps.log"), {"--drive"});
  ASSERT_TRUE(sim.Started());
  CarProcess program(folder, {"--port", sim.Link(), "--open"}, dir.File("car.out"));

  std::optional<QRect> window;
  ASSERT_TRUE(PumpUntil([&] { return (window = FindWindow()).has_value(); }, 20s))
      << "the window never mapped";
  ASSERT_TRUE(sim.WaitFor("rx", "PMTK605", 1, 15s)) << "no firmware query";
  ASSERT_TRUE(sim.WaitFor("rx", "PMTK314", 1, 15s)) << "the configuration never came";

  // The layout's scale on this screen, the design centred in the window (a
  // window manager's frame takes some room); the design places of the header.
  const double scale = std::min(window->width() / 1024.0, window->height() / 571.0);
  const int left = (window->width() - qRound(1024 * scale)) / 2;
  const int top = (window->height() - qRound(571 * scale)) / 2;
  auto at = [&](int x, int y, int w, int h) {
    return QRect(window->x() + left + qRound(x * scale), window->y() + top + qRound(y * scale),
                 qRound(w * scale), qRound(h * scale));
  };
  const QRect clock = at(7, 7, 209, 53);
  const QRect status = at(568, 10, 86, 23);

  StatusInk ink;
  ASSERT_TRUE(PumpUntil(
      [&] {
        ink = Ink(Grab(status));
        return ink.high > 20 && ink.red == 0;
      },
      15s))
      << "the header never showed \"available\" (high ink " << ink.high << ", red " << ink.red
      << ")";
  const QImage first = Grab(clock);
  EXPECT_TRUE(PumpUntil([&] { return Grab(clock) != first; }, 5s)) << "the clock stands still";
  // Pale yellow figures on black: the clock panel is drawn.
  int yellow = 0;
  for (int y = 0; y < first.height(); ++y) {
    for (int x = 0; x < first.width(); ++x) {
      const QRgb c = first.pixel(x, y);
      yellow += qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 200;
    }
  }
  EXPECT_GT(yellow, 100);

  // A termination signal closes it as its window's close button does.
  ASSERT_EQ(program.End(SIGTERM), 0);
  bool dayTrack = false;
  for (const auto& entry : fs::directory_iterator(folder.DataFolder)) {
    const std::string name = entry.path().filename().string();
    dayTrack = dayTrack || (name.rfind("QZ", 0) == 0 && entry.path().extension() == ".dtb");
  }
  EXPECT_TRUE(dayTrack) << "no day track in the data folder";
  std::ifstream prm(folder.Settings);
  std::string line;
  for (int k = 0; k < 8 && std::getline(prm, line); ++k) {
  }
  EXPECT_EQ(line, folder.DataFolder + "\r");
}

}  // namespace
}  // namespace ordax::test
