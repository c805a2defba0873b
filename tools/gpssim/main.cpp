// ordax-gpssim: an MTK GPS receiver on a pseudo-terminal, for tests and for
// running the tripmaster without hardware.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "sim_options.h"
#include "simulator.h"

namespace {

// Written by the signal handler, hence the type: a plain variable could be cached or torn.
volatile std::sig_atomic_t gStop = 0;

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ordax::gpssim::SimOptions options;
  std::string error;
  if (!ordax::gpssim::ParseOptions(args, options, error)) {
    // An empty error means the usage text was asked for, so the exit code below is 0.
    if (!error.empty()) std::fprintf(stderr, "ordax-gpssim: %s\n", error.c_str());
    std::fputs(ordax::gpssim::UsageText(), stderr);
    return error.empty() ? 0 : 2;
  }
  struct sigaction sa {};
  // The handler does no more than set the flag, which leaves the shutdown to normal code.
  sa.sa_handler = [](int) { gStop = 1; };
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  // Writing to a closed pipe then returns an error instead of killing the process.
  std::signal(SIGPIPE, SIG_IGN);

  ordax::gpssim::Simulator sim(options, gStop);
  if (!sim.Start(error)) {
    std::fprintf(stderr, "ordax-gpssim: %s\n", error.c_str());
    return 1;
  }
  return sim.Run();
}
