#include "replay/replay_app.h"

#include <memory>

#include "engine/map_link.h"
#include "replay/nmea_input.h"
#include "replay/replay_clock.h"
#include "replay/replay_options.h"
#include "replay/replay_output.h"
#include "replay/replay_session.h"

namespace ordax {

int RunReplay(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
              Clock& pcClock) {
  ReplayOptions options;
  std::string error;
  switch (ParseReplayArgs(args, options, error)) {
    case ParseOutcome::Help:
      out << ReplayUsage();
      return 0;
    case ParseOutcome::Error:
      err << "ordax-replay: " << error << "\n\n" << ReplayUsage();
      return 2;
    case ParseOutcome::Run:
      break;
  }
  ResolveDefaults(options, pcClock);

  // Everything is read and checked before the first sentence runs.
  std::vector<std::string> lines;
  if (!ReadTextLines(options.NmeaFile, lines, error)) {
    err << "ordax-replay: " << error << "\n";
    return 2;
  }
  ReplaySession::Config config;
  if (!options.ActionsFile.empty() && !LoadActionFile(options.ActionsFile, config.Actions, error)) {
    err << "ordax-replay: " << error << "\n";
    return 2;
  }
  config.Bias = *options.Bias;
  config.StartDate = *options.Date;
  config.LatencyMs = options.LatencyMs;
  config.MapBaseUrl = MapBaseUrlFromEnvironment();
  config.Trace = options.Trace;

  auto session = std::make_unique<ReplaySession>(std::move(config));
  for (const std::string& line : lines) session->Feed(line, out);

  for (const Action& a : session->Pending()) {
    err << "ordax-replay: " << options.ActionsFile << ":" << a.Line << ": not run, the clock "
        << "never reached " << ClockTextMs(a.AtMs % kMsPerDay) << " (it stopped at "
        << ClockTextMs(session->NowMs() % kMsPerDay) << ")\n";
  }
  PrintFinalState(out, *session);
  return 0;
}

}  // namespace ordax
