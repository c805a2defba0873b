/*
 * Turns a termination signal into an ordinary call on the main thread: the signal handler writes
 * one byte to a pipe, and a socket notifier in Qt's event loop reads it and runs the callback.
 */
#include "app/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace ordax {

namespace {

int g_signalPipe[2] = {-1, -1};

void OnSignal(int) {
  // Only async-signal-safe work here: the main thread reads the byte.
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(g_signalPipe[1], &byte, 1);
}

}  // namespace

void CloseOnTerminationSignals(std::function<void()> onSignal) {
  if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier =
      new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                   [handler = std::move(onSignal)] {
                     char buffer[16];
                     // Emptying the pipe first folds signals that arrived together into one call;
                     // the read end is non-blocking, so the loop ends once nothing is left.
                     while (read(g_signalPipe[0], buffer, sizeof buffer) > 0) {
                     }
                     handler();
                   });
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // Installed last, so OnSignal finds the pipe open.
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

}  // namespace ordax
