/*
 * Carries one replay from its arguments to its exit status. RunReplay parses and completes the
 * options, opens the input, fills a ReplaySession::Config, loads the data folder, runs the
 * sentences through the session, then saves and prints. Whatever goes wrong before the first
 * sentence returns 2 at once. Later errors are only remembered, in StreamErrors or mapWritten, so
 * that the rest of the output still comes and the status is 1.
 */
#include "replay/replay_app.h"

#include <cstdlib>
#include <memory>

#include "display/pages.h"
#include "engine/map_link.h"
#include "files/folders.h"
#include "platform/file_system.h"
#ifdef ORDAX_REPLAY_MAP_PNG
#include "replay/map_png.h"
#endif
#include "replay/nmea_input.h"
#include "replay/replay_clock.h"
#include "replay/replay_options.h"
#include "replay/replay_output.h"
#include "replay/replay_session.h"
#include "replay/replay_summary.h"

namespace ordax {

namespace {

// File errors of the data folder, on stderr; the run goes on.
class StreamErrors final : public MessageSink {
 public:
  explicit StreamErrors(std::ostream& err) : err_(err) {}
  void ShowError(std::string_view text) override {
    err_ << "ordax-replay: " << text << "\n";
    // RunReplay reads the count twice: above zero after LoadDataFolder it stops the run with 2,
    // above zero at the end it makes the status 1.
    ++count_;
  }
  int Count() const { return count_; }

 private:
  std::ostream& err_;
  int count_ = 0;
};

}  // namespace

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
  if (!ResolveDefaults(options, pcClock, std::getenv("ORDAX_UTC_OFFSET"), error)) {
    err << "ordax-replay: " << error << "\n";
    return 2;
  }

  // The arguments, the actions and the data folder are checked before the
  // first sentence runs; the NMEA file is opened now and read as it runs, so
  // input of any length takes the same memory.
  FileReader nmea;
  if (!OpenInput(nmea, options.NmeaFile, error)) {
    err << "ordax-replay: " << error << "\n";
    return 2;
  }
  ReplaySession::Config config;
  if (!options.ActionsFile.empty() && !LoadActionFile(options.ActionsFile, config.Actions, error)) {
    err << "ordax-replay: " << error << "\n";
    return 2;
  }
  // Bias and Date are optionals; ResolveDefaults has filled both by now, so they may be
  // dereferenced.
  config.Bias = *options.Bias;
  if (options.FollowZone) {
    // The lambda holds pcClock by reference, so the clock must outlive the session. With a fixed
    // bias Zone stays unset.
    config.Zone = [&pcClock](std::int64_t utcSeconds) {
      return pcClock.TimeZoneBiasAt(utcSeconds);
    };
  }
  config.StartDate = *options.Date;
  config.LatencyMs = options.LatencyMs;
  config.MapBaseUrl = MapBaseUrlFromEnvironment();
  config.Trace = options.Trace;
  if (!options.DataFolder.empty()) {
    if (!FolderExists(options.DataFolder)) {
      err << "ordax-replay: " << options.DataFolder << ": no such folder\n";
      return 2;
    }
    config.DataFolder = WithTrailingSeparator(options.DataFolder);
    config.Csv = options.Csv;
  }
  for (const Action& a : config.Actions) {
    const bool command = a.What == Action::Kind::Press || a.What == Action::Kind::DblClick ||
                         a.What == Action::Kind::Key;
    // The flashes and the automatic start that the commands rely on are the tick's.
    if (command && !options.Tick) {
      err << "ordax-replay: " << options.ActionsFile << ":" << a.Line
          << ": press, dblclick and key need --tick\n";
      return 2;
    }
  }
  config.Tick = options.Tick;
  config.Panels = options.Panels;

  // Copied because config is moved into the session below, while the summary still needs the
  // folder's name.
  const std::string dataFolder = config.DataFolder;
  // Listed before the session exists, so that the summary can tell what the run wrote from what
  // was there.
  const FolderListing before = options.Summary ? ListDataFolder(dataFolder) : FolderListing();
  StreamErrors errors(err);
  auto session = std::make_unique<ReplaySession>(std::move(config), errors);
  session->LoadDataFolder();
  if (errors.Count() > 0) return 2;  // a data file that exists but cannot be read
  std::string readError;
  SentenceReader lines(
      [&](char* buf, std::size_t size) { return nmea.Read(buf, size, readError); });
  // A read failure goes through errors so that it counts towards the exit status; what was read up
  // to then is still saved and printed.
  if (!session->Run(lines, out)) errors.ShowError(readError);
  if (lines.LfOnlySentences() > 0) {
    err << "ordax-replay: " << options.NmeaFile << ": " << lines.LfOnlySentences()
        << " sentences end in LF without CR; the car ends a line at CR and takes none of them\n";
  }

  for (const Action& a : session->Pending()) {
    // AtMs runs on over midnight, so the day is taken off for the message: 90000000 ms shows as
    // 01:00:00.000.
    err << "ordax-replay: " << options.ActionsFile << ":" << a.Line << ": not run, the clock "
        << "never reached " << ClockTextMs(a.AtMs % kMsPerDay) << " (it stopped at "
        << ClockTextMs(session->NowMs() % kMsPerDay) << ")\n";
  }
  for (const std::string& note : session->Notes()) {
    err << "ordax-replay: " << options.ActionsFile << ":" << note << "\n";
  }
  // Comes before the summary, so that the files written at exit are already in the folder when it
  // is compared with the earlier listing.
  session->SaveAtExit();
  if (options.Panels) PrintPanels(out, session->Session(), session->NowMs());
  if (options.Summary) PrintSummary(out, *session, dataFolder, before);
  if (!options.Summary || options.State) PrintFinalState(out, *session);
  bool mapWritten = true;
#ifdef ORDAX_REPLAY_MAP_PNG
  if (!options.MapPng.empty()) {
    // The map of the page shown: PaintBoxRecc on the Recc page, else the Stg
    // page's PaintBoxSS.
    TripSession& trip = session->Session();
    const MapBox box = trip.SelectedPage() == kPageRecc ? MapBox::Recc : MapBox::Ss;
    mapWritten = WriteMapPng(trip, box, trip.HeadingUp(), options.MapPng, error);
    // Written straight to err and not counted in errors, so mapWritten has to carry this failure
    // to the exit status.
    if (!mapWritten) err << "ordax-replay: " << error << "\n";
  }
#endif
  return errors.Count() == 0 && mapWritten ? 0 : 1;
}

}  // namespace ordax
