// ordax-car: the tripmaster. Start-up runs before the window shows; closing the
// window writes the day's files.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <iostream>

#include "app/car_options.h"
#include "app/termination_signals.h"
#include "engine/map_link.h"
#include "platform/clock.h"
#include "platform/program_folder.h"
#include "session/trip_session.h"
#include "ui/form_main.h"
#include "ui/window_dialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("ORDAXrallycar");
  QApplication::setStyle("Fusion");

  std::vector<std::string> args;
  const QStringList qtArgs = QApplication::arguments();
  for (qsizetype k = 1; k < qtArgs.size(); ++k) args.push_back(qtArgs[k].toStdString());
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

  ordax::SystemClock clock;
  // File errors of start-up come before the window; they have no parent.
  ordax::QtWindowDialogs startupDialogs(nullptr);
  ordax::TripSession session(clock, startupDialogs, ordax::MapBaseUrlFromEnvironment());
  session.StartUp(ordax::ProgramFolder());

  ordax::FormMain::Options windowOptions;
  windowOptions.Ports.extraDevices = options.Ports;
  windowOptions.StartPage = static_cast<ordax::PageIndex>(options.StartPage);
  ordax::FormMain window(session, std::move(windowOptions));
  startupDialogs.SetParent(&window);
  ordax::CloseOnTerminationSignals([&window] { window.close(); });

  if (options.ReportFirstFrame) {
    QObject::connect(&window, &ordax::FormMain::firstFramePainted, [] {
      std::fputs("first-frame\n", stdout);
      std::fflush(stdout);
    });
  }
  if (options.Open) {
    // Pressed once the window is up, as a car PC's autostart would.
    QObject::connect(&window, &ordax::FormMain::firstFramePainted, &window,
                     [&window] { window.Sequence().ButtonGpsClick(); });
  }
  if (options.Fullscreen) {
    window.ShowFullScreenOnItsScreen();
  } else {
    window.FitToScreen();
    window.show();
  }
  return app.exec();
}
