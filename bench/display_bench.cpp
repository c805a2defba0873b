// One display refresh tick on the Stg page after a new fix: header, stage,
// TC, map and total-trip panels with a stage and a timed liaison running, the
// flash table and the path step, without the stage map (its own benchmark).
// Each fix moves the clock, the meters and the speed, so the captions change as
// they do at 5 Hz. Reports the tick's p50 and p99 beside the mean, and the heap
// allocations per tick. The same tick with the Reg page shown and a regularity
// zone of three averages running beside the stage is BM_TickNewFixRegPage: it
// should cost no more than the Stg page's and allocate no more per tick.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "counted_new.h"
#include "display/pages.h"
#include "session/trip_session.h"

namespace ordax {
namespace {

class Silent final : public MessageSink {
 public:
  void ShowError(std::string_view) override {}
};

struct Rig {
  Rig() : clock(EncodeDate(2024, 5, 18) + 0.4, -540), session(clock, errors, "https://m") {
    const FixGuard guard(session.State());
    RallyState& s = session.State();
    s.GpsConnected = true;
    s.GpsNs = "N";
    s.GpsEw = "E";
    s.GpsMode = "A";
    s.SsPhase = 2;
    s.SsStartHour = 9;
    s.SsStartMin = 40;
    s.SsStartTime = 34800;
    s.SsDist = 12.34L;
    s.TcStartHour = 9;
    s.TcStartMin = 30;
    s.TcStartTime = 34200;
    s.TcTime = 3600;
    s.TcTimeHour = 1;
    s.TcDueHour = 10;
    s.TcDueMin = 30;
    s.TcDist = 40;
    s.TcTrgAve = 40;
    s.FiaRules = true;  // the TC section in full through the stage
    s.MapTrgDist = 2.5L;
    s.MapK = 1.02L;
  }
  // What one $GPRMC leaves in the state, 200 ms after the last.
  void NewFix() {
    const FixGuard guard(session.State());
    RallyState& s = session.State();
    ++fix;
    const Extended t = 34800 + 0.2L * fix;
    const long long whole = static_cast<long long>(t);
    s.GpsTime = t;
    s.GpsHour = static_cast<Word>(whole / 3600 % 24);
    s.GpsMin = static_cast<Word>(whole / 60 % 60);
    s.GpsSec = static_cast<Word>(whole % 60);
    s.GpsSpeed = 60 + fix % 40;
    s.GpsHeading = fix % 360;
    s.GpsLat = 35.3L + 1e-5L * fix;
    s.GpsLon = 137.1L + 1e-5L * fix;
    s.SsTrip += 0.0034L;
    s.TcTrip += 0.0034L;
    s.MapTrip += 0.0034L;
    s.TotalTrip1 += 0.0034L;
    s.TotalTrip2 += 0.0034L;
    s.SsMaxSpd = std::max<Extended>(s.SsMaxSpd, s.GpsSpeed);
    s.RegTrip += 0.0034L;
    if (fix % 5 == 0) {
      s.GpsAlt = 300 + fix % 50;
      s.GpsAltNew = true;
    }
    s.FixValid = true;
    s.NewFix = true;
  }

  ManualClock clock;
  Silent errors;
  TripSession session;
  long long fix = 0;
};

void Percentiles(benchmark::State& st, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  st.counters["p50_us"] = us[us.size() / 2];
  st.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  st.counters["max_us"] = us.back();
}

// A regularity zone of three averages, started at the stage's start; the
// next change stays ahead of the car, so its countdown is written every tick.
void StartZone(Rig& rig) {
  const RegRow rows[] = {{0, 5000}, {300'000, 4500}, {600'000, 4000}};
  rig.session.Regularity().Table().Assign(rows);
  const FixGuard guard(rig.session.State());
  RallyState& s = rig.session.State();
  s.RegPhase = 2;
  s.RegStartTime = 34800;
  s.RegStartHour = 9;
  s.RegStartMin = 40;
}

void TickNewFix(benchmark::State& st, int page) {
  Rig rig;
  StartZone(rig);
  // The page control moves to the page as the co-driver does.
  struct : LogMemo {
    std::vector<std::string> MemoLines() const override { return {}; }
    void SetMemoLines(const std::vector<std::string>&) override {}
  } memo;
  rig.session.PageControl1Change(page, memo);
  for (int i = 0; i < 50; ++i) {  // the first captions reach their lengths
    rig.NewFix();
    rig.session.TimerCycleTimer(page);
  }
  std::vector<double> us;
  us.reserve(1 << 20);
  uint64_t allocations = 0;
  uint64_t ticks = 0;
  for (auto _ : st) {
    rig.NewFix();
    const uint64_t before = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    rig.session.TimerCycleTimer(page);
    const auto end = std::chrono::steady_clock::now();
    allocations += bench::Allocations() - before;
    ++ticks;
    const double d = std::chrono::duration<double>(end - start).count();
    st.SetIterationTime(d);
    if (us.size() < us.capacity()) us.push_back(d * 1e6);
    benchmark::DoNotOptimize(rig.session.View().Size());
  }
  Percentiles(st, us);
  if (ticks > 0)
    st.counters["allocs_per_tick"] = static_cast<double>(allocations) / static_cast<double>(ticks);
}

void BM_TickNewFixStgPage(benchmark::State& st) {
  TickNewFix(st, kPageStg);
}
BENCHMARK(BM_TickNewFixStgPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TickNewFixRegPage(benchmark::State& st) {
  TickNewFix(st, kPageReg);
}
BENCHMARK(BM_TickNewFixRegPage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The tick between fixes: the header flags, the flash table and the path step.
void BM_TickWithoutNewFix(benchmark::State& st) {
  Rig rig;
  rig.NewFix();
  rig.session.TimerCycleTimer(kPageStg);
  std::vector<double> us;
  us.reserve(1 << 20);
  for (auto _ : st) {
    const auto start = std::chrono::steady_clock::now();
    rig.session.TimerCycleTimer(kPageStg);
    const auto end = std::chrono::steady_clock::now();
    const double d = std::chrono::duration<double>(end - start).count();
    st.SetIterationTime(d);
    if (us.size() < us.capacity()) us.push_back(d * 1e6);
  }
  Percentiles(st, us);
}
BENCHMARK(BM_TickWithoutNewFix)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ordax

BENCHMARK_MAIN();
