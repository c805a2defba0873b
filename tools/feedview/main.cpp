// ordax-feedview: the companion's view of the car's shared-memory track.

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "feedview/feed_follower.h"
#include "feedview/feed_text.h"
#include "feedview/feed_window.h"
#include "files/track_feed_block.h"

namespace {

// Exit code for wrong arguments and for a block that is missing or unreadable; a failed write
// gives 1 instead.
constexpr int kBadInput = 2;

// The stream is a parameter because requested help goes to stdout, while a wrong argument prints
// the same text to stderr.
void Usage(std::FILE* to) {
  std::fputs(
      "usage: ordax-feedview [--name NAME] [--dump]\n"
      "Shows the track that ordax-car publishes in the shared-memory block NAME\n"
      "(default /QZRLYCARSHRMEM): the newest records and a plot of the track so far,\n"
      "coloured by phase, in a window captioned \"ORDAX transceiver\". It follows the\n"
      "block as the car writes it and opens it again when the car creates it anew.\n"
      "While this window is open, ordax-car refuses to close.\n"
      "  --dump   print the header and the records as text and exit: 0, or 2 when\n"
      "           there is no such block or it holds no track\n",
      to);
}

// Takes a single poll, which is enough because the first read of a block takes all its records.
// Messages go to stderr, so stdout holds nothing but the dump and can be piped on.
int Dump(const std::string& name) {
  ordax::FeedFollower follower(name);
  follower.Poll();
  switch (follower.State()) {
    case ordax::FeedFollower::Status::Missing:
      std::fprintf(stderr, "ordax-feedview: %s: no such block (is ordax-car running?)\n",
                   name.c_str());
      return kBadInput;
    case ordax::FeedFollower::Status::Unreadable:
      std::fprintf(stderr, "ordax-feedview: %s\n", follower.Error().c_str());
      return kBadInput;
    case ordax::FeedFollower::Status::Following:
    // Ended is possible even here, when the name goes away between opening the block and the check
    // after the read. The records were taken by then, so they are printed.
    case ordax::FeedFollower::Status::Ended:
      break;
  }
  const std::string text =
      ordax::FeedDumpText(name, follower.Header(), follower.FirstSlot(), follower.Track());
  // The flush is checked too: stdout is buffered, so a full disk may show up there although fwrite
  // took all the bytes.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "ordax-feedview: cannot write the output\n");
    return 1;
  }
  std::size_t corrupt = 0;
  for (const ordax::FeedRecord& r : follower.Track())
    corrupt += ordax::HoldsCorruptValue(r) ? 1 : 0;
  // Corrupt values are a warning, not a failure: the dump is already out and the exit code stays
  // 0.
  if (corrupt > 0) {
    std::fprintf(stderr,
                 "ordax-feedview: %s: %zu of %zu records hold corrupt values (marked \"%s\")\n",
                 name.c_str(), corrupt, follower.Track().size(), ordax::kCorruptText);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string name = ordax::kFeedBlockName;
  bool dump = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      Usage(stdout);
      return 0;
    } else if (args[i] == "--dump") {
      dump = true;
    } else if (args[i] == "--name" && i + 1 < args.size()) {
      name = args[++i];
    } else {
      Usage(stderr);
      return kBadInput;
    }
  }
  // Before Qt is up, so that scripts and tests need no display.
  if (dump) return Dump(name);

  QApplication app(argc, argv);
  // The follower is declared before the window, so it is destroyed after it; the window holds a
  // reference to it.
  ordax::FeedFollower follower(name);
  ordax::FeedWindow window(follower);
  window.show();
  return app.exec();
}
