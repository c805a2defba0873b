// ordax-dtb: reads the co-driver's path and day-track files (128-byte records)
// and prints them as text, as the CSV export, or as a GPX 1.1 track.

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "dtb_output.h"
#include "engine/text.h"
#include "files/path_record_codec.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace {

constexpr int kBadInput = 2;

void Usage(std::FILE* to) {
  std::fputs(
      "usage: ordax-dtb dump FILE          print the records as text\n"
      "       ordax-dtb csv FILE           print the lines of the CSV export\n"
      "       ordax-dtb gpx [--bias MIN] FILE\n"
      "                                    print a GPX 1.1 track; times become UTC as\n"
      "                                    local time + MIN minutes (default: this\n"
      "                                    machine's standard-time bias)\n",
      to);
}

bool ReadRecords(const std::string& path, std::vector<ordax::PathRecord>& records) {
  std::string bytes, error;
  switch (ordax::ReadWholeFile(path, bytes, error)) {
    case ordax::ReadResult::Missing:
      std::fprintf(stderr, "ordax-dtb: %s: %s\n", path.c_str(),
                   ordax::SystemErrorText(ENOENT).c_str());
      return false;
    case ordax::ReadResult::Failed:
      std::fprintf(stderr, "ordax-dtb: %s\n", error.c_str());
      return false;
    case ordax::ReadResult::Ok:
      break;
  }
  if (bytes.size() % ordax::PathRecord::kFileSize != 0) {
    std::fprintf(stderr,
                 "ordax-dtb: %s: size %zu is not a multiple of %zu bytes: not a path or "
                 "day-track file\n",
                 path.c_str(), bytes.size(), ordax::PathRecord::kFileSize);
    return false;
  }
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size() / ordax::PathRecord::kFileSize;
  records.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    records.push_back(ordax::DecodePathRecord(data + i * ordax::PathRecord::kFileSize));
  }
  return true;
}

std::string TrackName(const std::string& path) {
  std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

bool WriteAll(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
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
  if (command == "gpx" && args[next] == "--bias") {
    if (args.size() < 4 || !ordax::ReadInteger(args[next + 1], bias) || bias < -1440 ||
        bias > 1440) {
      std::fprintf(stderr, "ordax-dtb: --bias wants whole minutes between -1440 and 1440\n");
      return kBadInput;
    }
    haveBias = true;
    next += 2;
  }
  if (args.size() != next + 1 || (command != "dump" && command != "csv" && command != "gpx")) {
    Usage(stderr);
    return kBadInput;
  }
  const std::string& path = args[next];
  std::vector<ordax::PathRecord> records;
  if (!ReadRecords(path, records)) return kBadInput;

  std::string out;
  if (command == "dump") {
    out = ordax::DumpRecords(records);
  } else if (command == "csv") {
    out = ordax::CsvRecords(records);
  } else {
    if (!haveBias) {
      ordax::SystemClock clock;
      bias = clock.TimeZoneBias();
    }
    out = ordax::GpxRecords(records, TrackName(path), static_cast<int>(bias));
  }
  if (!WriteAll(out)) {
    std::fprintf(stderr, "ordax-dtb: cannot write the output\n");
    return 1;
  }
  return 0;
}
