// ordax-car: the tripmaster. One copy runs at a time; the shell runs the day's
// start-up as the window is created and the exit once its close is accepted.
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/car_options.h"
#include "app/car_shell.h"
#include "app/termination_signals.h"
#include "app/track_feed_control.h"
#include "app/x11_windows.h"
#include "engine/map_link.h"
#include "engine/time_zone_bias.h"
#include "platform/clock.h"
#include "platform/program_folder.h"
#include "platform/single_instance_lock.h"
#include "ui/form_main.h"
#include "ui/window_dialogs.h"
#include "ui/window_icon.h"

namespace {

constexpr const char* kInstanceLock = "ORDAXforCar";

}  // namespace

int main(int argc, char** argv) {
  // The command line first, so that help and usage errors answer also while a
  // copy runs, and without a display.
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  ordax::CarOptions options;
  std::string error;
  if (!ordax::ParseCarArgs(args, options, error)) {
    std::cerr << "ordax-car: " << error << "\n\n" << ordax::CarUsage();
    return 2;
  }
  if (options.Help) {
    std::cout << ordax::CarUsage();
    return 0;
  }

  // Held until the process ends. A second copy ends here: no window, no message.
  const ordax::SingleInstanceLock instance(ordax::SingleInstanceLockPlaceFor(kInstanceLock),
                                           getuid());
  if (instance.Result() == ordax::SingleInstanceLock::Outcome::HeldElsewhere) return 0;
  if (!instance.Held()) {
    std::cerr << "ordax-car: running without the single-instance lock (" << instance.Problem()
              << ")\n";
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName("ORDAXrallycar");
  // The task bar finds the icon through the desktop entry of this name.
  QGuiApplication::setDesktopFileName("ordax-car");
  QApplication::setStyle("Fusion");
  // Also on the messages of start-up, before the window.
  QApplication::setWindowIcon(ordax::WindowIcon());

  // The offset of the command line, else the setting, else the time zone's.
  std::optional<int> fixedBias = options.UtcOffsetBias;
  if (!fixedBias) {
    std::string problem;
    fixedBias = ordax::UtcOffsetSetting(std::getenv("ORDAX_UTC_OFFSET"), problem);
    if (!problem.empty()) std::cerr << "ordax-car: " << problem << "\n";
  }
  ordax::SystemClock clock(fixedBias);
  // File errors of start-up come before the window; they have no parent.
  ordax::QtWindowDialogs dialogs(nullptr);
  // Started on the state right after the day's start-up, stopped after the
  // files of the exit are written.
  ordax::TrackFeed::Options feedOptions;
  if (!options.FeedName.empty()) feedOptions.Name = options.FeedName;
  ordax::TrackFeedControl feed(std::move(feedOptions), instance.Held());
  ordax::CarShell shell(clock, dialogs, feed, [] {
    return ordax::TopLevelWindowExists(ordax::CarShell::kCompanionCaption);
  });
  // Said in the window too: a copy without the lock must not run unnoticed.
  if (!instance.Held()) {
    shell.AddStartNotice(ordax::CarShell::kNoInstanceLock + instance.Problem());
  }

  ordax::FormMain::Options windowOptions;
  windowOptions.StartPage = static_cast<ordax::PageIndex>(options.StartPage);
  ordax::PortScan ports;
  ports.extraDevices = options.Ports;
  if (!options.Gpsd.empty()) {
    // gpsd holds the receiver's device: the USB ports are its, not ours.
    ports.patterns.clear();
    ports.gpsd = options.Gpsd;
  }
  // Installed, the settings live in the config folder and the day in ~/ORDAX.
  const std::string programFolder = ordax::ProgramFolder();
  std::string dataProblem;
  const std::string dataFolder = ordax::DefaultDataFolder(programFolder, dataProblem);
  if (!dataProblem.empty()) std::cerr << "ordax-car: " << dataProblem << "\n";
  ordax::FormMain& window = shell.FormCreate(programFolder, ordax::MapBaseUrlFromEnvironment(),
                                             windowOptions, std::move(ports), dataFolder);
  dialogs.SetParent(&window);
  ordax::CloseOnTerminationSignals([&shell] { shell.EndBySignal(); });

  if (options.ReportFirstFrame) {
    QObject::connect(&window, &ordax::FormMain::firstFramePainted, [] {
      std::fputs("first-frame\n", stdout);
      std::fflush(stdout);
    });
  }
  if (options.Open) {
    // Pressed once the window is up, as a car PC's autostart would.
    QObject::connect(&window, &ordax::FormMain::firstFramePainted, &window,
                     [&shell] { shell.Gps().ButtonGpsClick(); });
  }
  if (options.Fullscreen) {
    window.ShowFullScreenOnItsScreen();
  } else {
    window.FitToScreen();
    window.show();
  }
  const int status = app.exec();
  shell.FormDestroy();
  return status;
}
