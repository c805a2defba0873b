// Cost of one recovery copy, with the day track an hour long and a whole day
// long (86400 records, 11 MB), and that of encoding the whole day track once,
// which a copy no longer does.
// And a whole day of copies as the car makes them: a session fed a fix five
// times a second and ticked every 50 ms for 24 hours of its clock, a mark every
// five minutes; it reports what the copies wrote (the bytes handed to the
// system, `written_MB`, and those that reached the disk, `disk_MB`) and the
// tick's p99, p99.9 and longest, copies included.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "display/pages.h"
#include "engine/nmea_checksum.h"
#include "engine/requests.h"
#include "files/day_track_file.h"
#include "session/recovery_copy.h"
#include "session/trip_session.h"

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

// One copy as the tick makes it once a minute, on the calling thread: a
// minute's 60 new records of a day track that is an hour long or a whole day
// long by the last copy, appended to its copy, the stamp, and the log of a
// day's entries with a new one, replaced; each flushed to the disk.
constexpr int kMinuteCopies = 100;
void BM_RecoveryCopy(benchmark::State& state) {
  const auto records = static_cast<int>(state.range(0));
  ScratchFolder dir;
  RallyState s;
  MarkRing marks;
  EventLog log("https://maps.example");
  for (int i = 0; i < 40; ++i) log.LogEvent("<<MAP>>", "12.34km", "10:00:00", "MAP", 35.5, 136.5);
  auto track = std::make_unique<DayTrack>();
  FillDayTrack(*track, records);
  track->DayTrackCount = records - 60 * kMinuteCopies;
  ManualClock clock(EncodeDate(2011, 5, 14) + 0.75);
  RecoveryCopy copy(s, marks, log, *track, clock);
  std::string error;
  if (!copy.Follow(dir.Path(), error) || !copy.Write(error)) state.SkipWithError(error.c_str());
  for (auto _ : state) {
    track->DayTrackCount = std::min(track->DayTrackCount + 60, records);
    log.LogEvent("<<MARK>>", "", "", "MARK", 35.5, 136.5);
    if (!copy.Write(error)) state.SkipWithError(error.c_str());
  }
  state.SetBytesProcessed(state.iterations() * 60 * 128);
}
BENCHMARK(BM_RecoveryCopy)
    ->Arg(3600 + 60 * kMinuteCopies)
    ->Arg(DayTrack::kSize)
    ->Iterations(kMinuteCopies)
    ->Unit(benchmark::kMillisecond);

// What a copy would cost in encoding alone if it encoded the whole day track
// every time instead of the records that are new.
void BM_EncodeFullDayTrack(benchmark::State& state) {
  auto track = std::make_unique<DayTrack>();
  FillDayTrack(*track, DayTrack::kSize);
  for (auto _ : state) benchmark::DoNotOptimize(EncodeDayTrack(*track));
}
BENCHMARK(BM_EncodeFullDayTrack)->Unit(benchmark::kMillisecond);

class Silent final : public MessageSink {
 public:
  void ShowError(std::string_view) override {}
};

// The process's "wchar" (bytes handed to write calls) and "write_bytes" (bytes
// sent to the disk) from /proc/self/io; every thread counts.
struct WriteCounts {
  double handed = 0, disk = 0;
};
WriteCounts ReadWriteCounts() {
  std::ifstream io("/proc/self/io");
  WriteCounts c;
  std::string key;
  double value = 0;
  while (io >> key >> value) {
    if (key == "wchar:") c.handed = value;
    if (key == "write_bytes:") c.disk = value;
  }
  return c;
}

// A $GPRMC at `tenths` tenths of a second after midnight, moving east at 60 km/h.
std::string Rmc(long long tenths) {
  const long long s = tenths / 10;
  const double lon = 137.0 + static_cast<double>(tenths) * 1.8e-5;
  const int lonDeg = static_cast<int>(lon);
  char body[128];
  std::snprintf(body, sizeof body,
                "GPRMC,%02lld%02lld%02lld.%d00,A,3518.0000,N,%03d%09.6f,E,32.40,90.0,180524,,,A",
                s / 3600, s / 60 % 60, s % 60, static_cast<int>(tenths % 10), lonDeg,
                (lon - lonDeg) * 60);
  char line[160];
  std::snprintf(line, sizeof line, "$%s*%02X", body, NmeaXor(body));
  return line;
}

double Percentile(std::vector<double>& v, double p) {
  const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k];
}

void BM_DayOfCopies(benchmark::State& state) {
  const long long hours = state.range(0);
  for (auto _ : state) {
    ScratchFolder dir;
    const std::string program = dir.Path() + "program/";
    const std::string data = dir.Path() + "data/";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(data);
    {
      std::ofstream settings(program + "ORDAXcarPrm.txt", std::ios::binary);
      settings << "1\r\n115200\r\n0\r\n1\r\n0\r\n0\r\n1\r\n" << data << "\r\n1.0\r\n";
    }
    const Timestamp midnight = EncodeDate(2024, 5, 18);
    ManualClock clock(midnight, 0);
    Silent errors;
    auto session = std::make_unique<TripSession>(clock, errors, "https://maps.example");
    session->StartUp(program);
    {
      const FixGuard guard(session->State());
      session->State().GpsConnected = true;
    }
    std::vector<double> ticks;
    ticks.reserve(static_cast<std::size_t>(hours * 72000));
    const WriteCounts before = ReadWriteCounts();
    const long long endMs = hours * 3600000;
    for (long long ms = 0; ms < endMs; ms += 50) {
      clock.Set(midnight + static_cast<double>(ms) / 86400000.0);
      if (ms % 200 == 0) {
        if (ms % 300000 == 100000) RequestMark(FixGuard(session->State()), clock.Now());
        session->ProcessSentence(Rmc(ms / 100));
      }
      const auto start = std::chrono::steady_clock::now();
      session->TimerCycleTimer(kPageStg);
      ticks.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
              .count());
    }
    // Every copy handed over, on the disk.
    session->Recovery().WaitForCopy();
    const WriteCounts after = ReadWriteCounts();
    state.counters["written_MB"] = (after.handed - before.handed) / 1e6;
    state.counters["disk_MB"] = (after.disk - before.disk) / 1e6;
    state.counters["records"] = session->Track().DayTrackCount;
    state.counters["tick_p99_us"] = Percentile(ticks, 0.99);
    state.counters["tick_p999_us"] = Percentile(ticks, 0.999);
    state.counters["tick_max_us"] = *std::max_element(ticks.begin(), ticks.end());
  }
}
BENCHMARK(BM_DayOfCopies)->Arg(24)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ordax

BENCHMARK_MAIN();
