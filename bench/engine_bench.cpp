// The sentence processor over a synthetic 5 Hz day (RMC + GGA, 864000
// sentences) with a stage and a recce running, into the real recording
// structures, under the $GP talker and under $GN. Reports sentences per second
// and heap allocations per sentence in steady state (after the first seconds
// of fixes, once every string has its capacity).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "counted_new.h"
#include "engine/requests.h"
#include "engine_rig.h"

namespace ordax {
namespace {

constexpr int kRateHz = 5;
// The first fixes set up the geometry and give the strings their capacity.
constexpr std::size_t kWarmUpSentences = 100;

// A day of driving round a 5 km circle at 60 km/h, all sentences in one buffer.
struct SyntheticDay {
  std::string text;
  std::vector<std::string_view> lines;
  std::vector<Timestamp> now;  // PC time when each line arrives
};

std::string Checksummed(const char* body) {
  unsigned char x = 0;
  for (const char* c = body; *c != '\0'; ++c) x ^= static_cast<unsigned char>(*c);
  char out[192];
  std::snprintf(out, sizeof out, "$%s*%02X", body, x);
  return out;
}

void Coordinate(char* out, std::size_t size, double deg, int width) {
  const double a = std::fabs(deg);
  const int d = static_cast<int>(a);
  std::snprintf(out, size, "%0*d%07.4f", width, d, (a - d) * 60);
}

SyntheticDay MakeDay(const char* talker) {
  SyntheticDay d;
  const double pi = 3.14159265358979323846;
  const double radius = 5000;
  const double speed = 60 / 3.6;
  const Timestamp date = EncodeDate(2024, 5, 18);
  std::vector<std::size_t> ends;
  for (int k = 0; k < kSecondsPerDay * kRateHz; ++k) {
    const int ms = k * (1000 / kRateHz);
    const double angle = speed * ms / 1000 / radius;
    const double lat = 35.3 + radius * std::sin(angle) / 6367444.5 * 180 / pi;
    const double lon =
        137.1 + radius * (1 - std::cos(angle)) / (6367444.5 * std::cos(35.3 * pi / 180)) * 180 / pi;
    const double course = std::fmod(90 - angle * 180 / pi + 720, 360);
    char time[16], la[24], lo[24], body[160];
    std::snprintf(time, sizeof time, "%02d%02d%02d.%03d", ms / 3600000, ms / 60000 % 60,
                  ms / 1000 % 60, ms % 1000);
    Coordinate(la, sizeof la, lat, 2);
    Coordinate(lo, sizeof lo, lon, 3);
    std::snprintf(body, sizeof body, "%sRMC,%s,A,%s,N,%s,E,%.2f,%.2f,180524,,,A", talker, time, la,
                  lo, speed * 3.6 / static_cast<double>(kKmhPerKnot), course);
    d.text += Checksummed(body);
    ends.push_back(d.text.size());
    std::snprintf(body, sizeof body, "%sGGA,%s,%s,N,%s,E,1,09,0.9,%.1f,M,38.3,M,,", talker, time,
                  la, lo, 300 + 40 * std::sin(angle / 3));
    d.text += Checksummed(body);
    ends.push_back(d.text.size());
    // UTC+9; the PC clock runs on through local midnight.
    const Timestamp now = date + (ms + 9 * 3600000.0) / kMsPerDay;
    d.now.push_back(now);
    d.now.push_back(now);
  }
  std::size_t start = 0;
  for (std::size_t end : ends) {
    d.lines.emplace_back(d.text.data() + start, end - start);
    start = end;
  }
  return d;
}

const SyntheticDay& Day(bool gn) {
  if (gn) {
    static const SyntheticDay day = MakeDay("GN");
    return day;
  }
  static const SyntheticDay day = MakeDay("GP");
  return day;
}

// `eventEvery`: a mark and a map point every so many fixes (0: none).
void RunDay(benchmark::State& st, bool record, std::size_t eventEvery, bool gn = false) {
  const SyntheticDay& day = Day(gn);
  const std::size_t n = day.lines.size();
  uint64_t allocations = 0;
  uint64_t events = 0;
  for (auto _ : st) {
    st.PauseTiming();
    auto rig = std::make_unique<EngineRig>(record);
    for (std::size_t i = 0; i < kWarmUpSentences; ++i) rig->Feed(day.lines[i], day.now[i]);
    const uint64_t before = bench::Allocations();
    st.ResumeTiming();
    for (std::size_t i = kWarmUpSentences; i < n; ++i) {
      if (eventEvery != 0 && i % (2 * eventEvery) == 0) {
        const FixGuard guard(rig->state);
        RequestMark(guard, day.now[i]);
        RequestMapPoint(guard, day.now[i]);
        ++events;
      }
      rig->Feed(day.lines[i], day.now[i]);
    }
    st.PauseTiming();
    allocations += bench::Allocations() - before;
    benchmark::DoNotOptimize(rig->state.TotalTrip1);
    if (record && rig->state.PathCount != PathBuffers::kSize) st.SkipWithError("path not full");
    rig.reset();
    st.ResumeTiming();
  }
  const double sentences =
      static_cast<double>(st.iterations()) * static_cast<double>(n - kWarmUpSentences);
  st.SetItemsProcessed(static_cast<int64_t>(sentences));
  st.counters["allocs_per_sentence"] = static_cast<double>(allocations) / sentences;
  if (events != 0)
    st.counters["allocs_per_event"] =
        static_cast<double>(allocations) / static_cast<double>(events);
}

void BM_EngineDayRecording(benchmark::State& st) {
  RunDay(st, true, 0);
}
void BM_EngineDayNullRecorder(benchmark::State& st) {
  RunDay(st, false, 0);
}
// A mark and a map point once a minute: the event log lines cost allocations.
void BM_EngineDayEventsEveryMinute(benchmark::State& st) {
  RunDay(st, true, 60 * kRateHz);
}

// A multi-GNSS receiver's day: the same sentences under $GN.
void BM_EngineDayRecordingGn(benchmark::State& st) {
  RunDay(st, true, 0, true);
}

BENCHMARK(BM_EngineDayRecording)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineDayRecordingGn)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineDayNullRecorder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineDayEventsEveryMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace ordax

BENCHMARK_MAIN();
