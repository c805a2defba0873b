// The track feed thread's CPU over an hour of driving: in its two parts, the
// passes (3600 an hour, on a simulated GPS clock, through the thread's own
// pass code into a real block) and the pauses between them (the same timed
// wait the thread makes), and as the real thread spends it in ten seconds.
// Also what the feed adds to the program's exit.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "app/track_feed.h"
#include "platform/shared_memory.h"

namespace ordax {
namespace {

std::string BenchName() {
  return "/ordax-bench-feed-" + std::to_string(::getpid());
}

enum Drive { Moving, Standing, StageStanding };

// One iteration is one hour: a pass per second of GPS time, the state moved
// on between passes as the receive thread would, and a pass asking for
// another at once given it. Writes per hour are shown as a counter.
void BM_FeedPassesOfAnHour(benchmark::State& state) {
  const auto drive = static_cast<Drive>(state.range(0));
  SharedMemory block;
  std::string error;
  if (!block.Create(BenchName(), kFeedBlockSize, SharedMemory::Existing::Replace, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  TrackFeedPass pass(block.Data());
  RallyState s;
  s.GpsConnected = true;
  s.SsPhase = drive == StageStanding ? 2 : 0;
  int64_t writes = 0;
  for (auto _ : state) {
    const int32_t before = pass.Writer().WriteIndex();
    for (int t = 0; t < 3600; ++t) {
      {
        const FixGuard g(s);
        s.GpsHour = 14;
        s.GpsMin = static_cast<Word>(t / 60);
        s.GpsSec = static_cast<Word>(t % 60);
        s.GpsLat = 35.0L + t * 0.0001L;
        s.GpsLon = 137.0L + t * 0.0001L;
        s.GpsSpeed = drive == Moving ? 60 : 0;
      }
      if (!pass.Run(s)) pass.Run(s);
    }
    writes += (pass.Writer().WriteIndex() - before + kFeedCapacity) % kFeedCapacity;
  }
  state.counters["writes_per_hour"] =
      benchmark::Counter(static_cast<double>(writes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FeedPassesOfAnHour)
    ->ArgName("drive")
    ->Arg(Moving)
    ->Arg(Standing)
    ->Arg(StageStanding)
    ->Unit(benchmark::kMicrosecond);

// One pause of the thread, cut to 1 ms: its CPU time is what a pause costs
// (the wake-up), whatever its length. The thread makes 3600 an hour.
void BM_FeedPause(benchmark::State& state) {
  std::mutex m;
  std::condition_variable_any pauseEnd;
  std::stop_source stop;
  for (auto _ : state) {
    std::unique_lock lock(m);
    pauseEnd.wait_for(lock, stop.get_token(), std::chrono::milliseconds(1), [] { return false; });
  }
}
BENCHMARK(BM_FeedPause)->Unit(benchmark::kMicrosecond);

// Seconds on the CPU of this process's thread named `name`, or -1.
double ThreadCpuSeconds(const std::string& name) {
  double seconds = -1;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string line;
    if (!std::getline(comm, line) || line != name) continue;
    std::ifstream schedstat(task.path() / "schedstat");
    unsigned long long ns = 0;
    if (schedstat >> ns) seconds = static_cast<double>(ns) / 1e9;
  }
  return seconds;
}

// The real thread with its real pause for ten seconds, fed fixes at 5 Hz
// while moving: its CPU time, scaled to an hour. Wake-ups from a second's
// sleep find cold caches, which the two benchmarks above do not see.
void BM_FeedThreadTenSeconds(benchmark::State& state) {
  RallyState s;
  for (auto _ : state) {
    TrackFeed::Options o;
    o.Name = BenchName();
    TrackFeed feed(o);
    feed.Start(s, true);
    const auto start = std::chrono::steady_clock::now();
    for (int fix = 0; std::chrono::steady_clock::now() - start < std::chrono::seconds(10); ++fix) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const FixGuard g(s);
      s.GpsConnected = true;
      s.GpsHour = 10;
      s.GpsMin = static_cast<Word>(fix / 300 % 60);
      s.GpsSec = static_cast<Word>(fix / 5 % 60);
      s.GpsLat = 35.0L + fix * 0.00001L;
      s.GpsLon = 137.0L;
      s.GpsSpeed = 60;
    }
    const double cpu = ThreadCpuSeconds("track feed");
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    feed.Stop();
    state.counters["feed_cpu_ms_per_hour"] = cpu * 1000 * 3600 / wall;
  }
}
BENCHMARK(BM_FeedThreadTenSeconds)->Iterations(1)->Unit(benchmark::kSecond);

// Stop on a thread in its pause, as at exit: the stop cuts the pause short,
// then the block is unmapped and its name removed.
void BM_FeedStopAtExit(benchmark::State& state) {
  RallyState s;
  for (auto _ : state) {
    state.PauseTiming();
    TrackFeed::Options o;
    o.Name = BenchName();
    TrackFeed feed(o);
    feed.Start(s, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // into the pause
    state.ResumeTiming();
    feed.Stop();
  }
}
BENCHMARK(BM_FeedStopAtExit)->UseRealTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ordax

BENCHMARK_MAIN();
