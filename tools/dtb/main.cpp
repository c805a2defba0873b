// ordax-dtb: reads the co-driver's path and day-track files (128-byte records)
// and prints them as text, as the CSV export, or as a GPX 1.1 track.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dtb_printer.h"
#include "engine/text.h"
#include "engine/time_zone_bias.h"
#include "files/path_record_codec.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace {

// Also the status for a wrong command line and for a file with corrupt records, even when all
// output was written.
constexpr int kBadInput = 2;
constexpr int kCannotWrite = 1;

void Usage(std::FILE* to) {
  std::fputs(
      "usage: ordax-dtb dump FILE          print the records as text\n"
      "       ordax-dtb csv FILE           print the lines of the CSV export\n"
      "       ordax-dtb gpx [--bias MIN] FILE\n"
      "                                    print a GPX 1.1 track; times become UTC as\n"
      "                                    local time + MIN minutes (default: the\n"
      "                                    setting ORDAX_UTC_OFFSET when set, else\n"
      "                                    this machine's time zone at each record's\n"
      "                                    time, summer time included)\n"
      "The records are printed as the file is read, so a pipe or a device serves as well.\n"
      "Exit status: 0; 2 when the file cannot be read or is empty or truncated (the whole\n"
      "records of a truncated file are still printed); 1 when the output cannot be written.\n",
      to);
}

// Flushing each time shows a write error at the block that caused it and passes records on to a
// pipe at once. An empty text succeeds, as zero bytes are asked for and zero written.
bool WriteAll(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
    return true;
  }
  std::fprintf(stderr, "ordax-dtb: cannot write the output\n");
  return false;
}

// Reads the file a block of records at a time and prints each record as it
// comes, so the memory stays the same whatever the file's length (a pipe or a
// device included). Returns the exit status.
int PrintRecords(const std::string& path, ordax::DtbPrinter& printer) {
  ordax::FileReader file;
  std::string error;
  switch (file.Open(path, error)) {
    case ordax::ReadResult::Missing:
      std::fprintf(stderr, "ordax-dtb: %s: %s\n", path.c_str(),
                   ordax::SystemErrorText(ENOENT).c_str());
      return kBadInput;
    case ordax::ReadResult::Failed:
      std::fprintf(stderr, "ordax-dtb: %s\n", error.c_str());
      return kBadInput;
    case ordax::ReadResult::Ok:
      break;
  }
  constexpr std::size_t kRecord = ordax::PathRecord::kFileSize;
  // Room for 512 records. Less than one record is carried over between rounds, so the read below
  // always has space to fill and a result of 0 can be taken as the end of the file.
  std::vector<char> block(512 * kRecord);
  std::size_t held = 0;     // bytes in the block, less than one record after a round
  std::size_t records = 0;  // whole records printed
  std::string out;
  bool readFailed = false;
  for (;;) {
    const std::ptrdiff_t n = file.Read(block.data() + held, block.size() - held, error);
    // Leaves the loop instead of returning, so that what was already printed still gets its ending
    // and the corrupt records are still reported.
    if (n < 0) {
      std::fprintf(stderr, "ordax-dtb: %s\n", error.c_str());
      readFailed = true;
      break;
    }
    if (n == 0) break;
    held += static_cast<std::size_t>(n);
    // A read may end inside a record. With 128-byte records, 300 bytes held give two whole records
    // and 44 bytes left, which move to the front; the next read continues at offset 44.
    const std::size_t whole = held / kRecord;
    out.clear();
    // Waits for the first whole record, so a file without one prints nothing to stdout.
    if (records == 0 && whole > 0) printer.Begin(out);
    const auto* data = reinterpret_cast<const unsigned char*>(block.data());
    for (std::size_t i = 0; i < whole; ++i) {
      printer.Record(out, ordax::DecodePathRecord(data + i * kRecord));
    }
    records += whole;
    held -= whole * kRecord;
    // When no record is complete, source and destination are the same place, which memmove allows.
    std::memmove(block.data(), block.data() + whole * kRecord, held);
    if (!WriteAll(out)) return kCannotWrite;
  }
  // Matches the condition for Begin: the ending is written only if the head was, and also after a
  // failed read, so a GPX track is closed.
  if (records > 0) {
    out.clear();
    printer.End(out);
    if (!WriteAll(out)) return kCannotWrite;
  }
  if (printer.Corrupt() > 0) {
    std::fprintf(
        stderr, "ordax-dtb: %s: %zu of %zu records hold corrupt values (%s)\n", path.c_str(),
        printer.Corrupt(), printer.Records(),
        printer.Kind() == ordax::DtbPrinter::View::Dump ? "marked \"corrupt\"" : "left out");
  }
  // Tested before the held bytes, so a failed read is not also reported as an empty or truncated
  // file.
  if (readFailed) return kBadInput;
  if (records == 0 && held == 0) {
    std::fprintf(stderr, "ordax-dtb: %s: empty: not a path or day-track file\n", path.c_str());
    return kBadInput;
  }
  // A file shorter than one record ends here too, with a count of 0 records.
  if (held > 0) {
    std::fprintf(stderr,
                 "ordax-dtb: %s: truncated: %zu bytes after the last whole record (%zu "
                 "records of %zu bytes)\n",
                 path.c_str(), held, records, kRecord);
    return kBadInput;
  }
  return printer.Corrupt() > 0 ? kBadInput : 0;
}

// Takes the file name without its last extension: "/data/day1.trk" gives "day1" and "a.b.c" gives
// "a.b". A dot in first place is kept, so ".trk" does not become an empty name.
std::string TrackName(const std::string& path) {
  std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    Usage(stdout);
    return 0;
  }
  if (args.size() < 2) {
    Usage(stderr);
    return kBadInput;
  }
  const std::string command = args[0];
  bool haveBias = false;
  long long bias = 0;
  std::size_t next = 1;
  // The option is recognised only straight after "gpx"; there are at least two arguments by now,
  // so args[next] exists.
  if (command == "gpx" && args[next] == "--bias") {
    // The count is tested first, since args[next + 1] may not exist. The limit is one day either
    // way.
    if (args.size() < 4 || !ordax::ReadInteger(args[next + 1], bias) || bias < -1440 ||
        bias > 1440) {
      std::fprintf(stderr, "ordax-dtb: --bias wants whole minutes between -1440 and 1440\n");
      return kBadInput;
    }
    haveBias = true;
    next += 2;
  }
  // Exactly one argument, the file, may remain: for "gpx --bias -540 FILE" next is 3 and the size
  // must be 4.
  if (args.size() != next + 1 || (command != "dump" && command != "csv" && command != "gpx")) {
    Usage(stderr);
    return kBadInput;
  }
  const std::string& path = args[next];
  // The fixed bias is captured by value. It is 0 for dump and csv, whose views never ask for it.
  ordax::DtbPrinter::BiasAt biasAt = [bias](ordax::Timestamp) { return static_cast<int>(bias); };
  if (command == "gpx" && !haveBias) {
    std::string problem;
    // Three outcomes: a usable setting gives a fixed bias, a reported problem ends the program,
    // and neither means falling back on the machine's time zone.
    if (const auto set = ordax::UtcOffsetSetting(std::getenv("ORDAX_UTC_OFFSET"), problem)) {
      biasAt = [b = *set](ordax::Timestamp) { return static_cast<int>(b); };
    } else if (!problem.empty()) {
      std::fprintf(stderr, "ordax-dtb: %s\n", problem.c_str());
      return kBadInput;
    } else {
      // Passed as a function rather than a number, because the printer asks again for each GPX
      // point and the bias may change within a track.
      biasAt = ordax::LocalZoneBiasAtLocalTime;
    }
  }
  // The command was checked above, so the last branch can only be "gpx".
  const auto view = command == "dump"  ? ordax::DtbPrinter::View::Dump
                    : command == "csv" ? ordax::DtbPrinter::View::Csv
                                       : ordax::DtbPrinter::View::Gpx;
  ordax::DtbPrinter printer(view, TrackName(path), std::move(biasAt));
  return PrintRecords(path, printer);
}
