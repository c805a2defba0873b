// Cost of one recovery copy on the main thread, with the day track an hour
// long and a whole day long (86400 records, 11 MB), and that of encoding the
// whole day track once.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "files/day_track_file.h"
#include "session/recovery_copy.h"

namespace ordax {
namespace {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ordax-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern + "/";
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

void FillDayTrack(DayTrack& track, int records) {
  for (int i = 0; i < records; ++i) {
    PathRecord& r = track.Records[static_cast<std::size_t>(i)];
    r.Time = EncodeDate(2011, 5, 14) + (28800 + i) / 86400.0;
    r.ElapsedDays = i / 86400.0;
    r.ElapsedSeconds = i;
    r.Lat = 35.1234567L + i * 0.00001L;
    r.Lon = 136.1234567L + i * 0.000005L;
    r.Alt = 400 + i % 300;
    r.Speed = 40 + i % 80;
    r.Course = 90 + i % 180;
    r.Trip = i * 0.0125L;
    r.Sats = 8;
  }
  track.DayTrackCount = records;
}

// One copy as the tick makes it once a minute: the stamp, the day track with
// its newest record and the log of a day's entries, each replaced whole and
// flushed to the disk.
void BM_RecoveryCopy(benchmark::State& state) {
  const auto records = static_cast<int>(state.range(0));
  ScratchFolder dir;
  RallyState s;
  MarkRing marks;
  EventLog log("https://maps.example");
  for (int i = 0; i < 40; ++i) log.LogEvent("<<MAP>>", "12.34km", "10:00:00", "MAP", 35.5, 136.5);
  auto track = std::make_unique<DayTrack>();
  FillDayTrack(*track, records);
  ManualClock clock(EncodeDate(2011, 5, 14) + 0.75);
  RecoveryCopy copy(s, marks, log, *track, clock);
  std::string error;
  if (!copy.Follow(dir.Path(), error) || !copy.Write(error)) state.SkipWithError(error.c_str());
  for (auto _ : state) {
    // A new record since the copy before (the last one comes and goes).
    track->DayTrackCount = track->DayTrackCount == records ? records - 1 : records;
    log.LogEvent("<<MARK>>", "", "", "MARK", 35.5, 136.5);
    if (!copy.Write(error)) state.SkipWithError(error.c_str());
  }
  state.SetBytesProcessed(state.iterations() * records * 128);
}
BENCHMARK(BM_RecoveryCopy)->Arg(3600)->Arg(DayTrack::kSize)->Unit(benchmark::kMillisecond);

// What a copy would cost in encoding alone if it encoded the whole day track
// every time instead of the records that are new.
void BM_EncodeFullDayTrack(benchmark::State& state) {
  auto track = std::make_unique<DayTrack>();
  FillDayTrack(*track, DayTrack::kSize);
  for (auto _ : state) benchmark::DoNotOptimize(EncodeDayTrack(*track));
}
BENCHMARK(BM_EncodeFullDayTrack)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ordax

BENCHMARK_MAIN();
