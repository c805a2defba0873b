// A key press on the loaded Stg page to the command's change of the state and
// the next refreshed panels: FormKeyDown, the command (both halves around its
// dialog, which closes at once), then the tick after a new fix with a stage and
// a timed liaison running and the stage map drawn with a reference path, marks
// and waypoints (into a canvas that keeps nothing). Reports p50 and p99 of the
// whole and of the command alone; the tick runs every 50 ms, so the whole must
// stay well inside that.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "commands/key_table.h"
#include "display/pages.h"
#include "display/stage_map.h"
#include "session/trip_session.h"

namespace ordax {
namespace {

class Silent final : public MessageSink {
 public:
  void ShowError(std::string_view) override {}
};

class NullCanvas final : public MapCanvas {
 public:
  void Paint(MapBox, const MapDrawList& list) override { benchmark::DoNotOptimize(&list); }
};

// Closes every dialog at once, with what it proposed; answers no.
class Closing final : public KeypadHost, public Confirmation {
 public:
  void ShowModal(KeypadForm& form) override { benchmark::DoNotOptimize(form.Fields.data()); }
  bool AskYesCancel(std::string_view) override { return false; }
};

struct Memo final : LogMemo {
  std::vector<std::string> MemoLines() const override { return {}; }
  void SetMemoLines(const std::vector<std::string>&) override {}
};

struct Rig {
  explicit Rig(Integer phase)
      : clock(EncodeDate(2024, 5, 18) + 0.4, -540), session(clock, errors, "https://m") {
    session.SetMapCanvas(&canvas);
    session.PageControl1Change(kPageStg, memo);
    {
      const FixGuard guard(session.State());
      RallyState& s = session.State();
      s.GpsConnected = true;
      s.GpsNs = "N";
      s.GpsEw = "E";
      s.GpsMode = "A";
      s.SsPhase = phase;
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
      s.FiaRules = true;
      s.MapTrgDist = 2.5L;
      s.MapK = 1.02L;
      for (int i = 0; i < RallyData::kRecentPosSize; ++i) {
        s.RecentPos[static_cast<std::size_t>(i)] = {35.3L - 1e-5L * i, 137.1L - 1e-5L * i};
      }
      s.RecentPosCount = RallyData::kRecentPosSize;
      for (int i = 0; i < 40; ++i) session.Marks().AddMark(35.3L + 1e-4L * i, 137.1L);
    }
    ReferencePath& ref = session.Reference();
    ref.RefCount = 20000;
    for (int i = 0; i < ref.RefCount; ++i) {
      ref.Set(static_cast<std::size_t>(i), 35.3L + 1e-5L * i, 137.1L + 1e-5L * i);
    }
    for (int i = 0; i < 50; ++i) {
      NewFix();
      session.TimerCycleTimer(kPageStg);
    }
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
    s.GpsLat = 35.3L + 1e-5L * (fix % 15000);
    s.GpsLon = 137.1L + 1e-5L * (fix % 15000);
    s.SsTrip += 0.0034L;
    s.TcTrip += 0.0034L;
    s.MapTrip += 0.0034L;
    s.SsMaxSpd = std::max<Extended>(s.SsMaxSpd, s.GpsSpeed);
    s.FixValid = true;
    s.NewFix = true;
    // The next fix has taken what the last press asked for.
    s.MapRequest = s.MarkRequest = s.SsFinRequest = false;
  }

  ManualClock clock;
  Silent errors;
  TripSession session;
  NullCanvas canvas;
  Closing prompts;
  Memo memo;
  long long fix = 0;
};

void Percentiles(benchmark::State& st, std::vector<double>& us, const char* prefix) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  st.counters[std::string(prefix) + "p50_us"] = us[us.size() / 2];
  st.counters[std::string(prefix) + "p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

// Key code and modifiers; the phase the stage is in for the command to act.
void BM_KeyToRefreshedStgPage(benchmark::State& st, int key, KeyModifiers mods, Integer phase) {
  Rig rig(phase);
  std::vector<double> whole, command;
  whole.reserve(1 << 20);
  command.reserve(1 << 20);
  for (auto _ : st) {
    {
      // The commands that end the stage or the liaison get it back each time.
      const FixGuard guard(rig.session.State());
      rig.session.State().SsPhase = phase;
    }
    const auto start = std::chrono::steady_clock::now();
    if (const auto c = FormKeyDown(kPageStg, key, mods)) {
      rig.session.RunCommand(c->Kind, c->Control, 0, rig.prompts, rig.prompts);
    }
    const auto done = std::chrono::steady_clock::now();
    rig.NewFix();
    rig.session.TimerCycleTimer(kPageStg);
    const auto end = std::chrono::steady_clock::now();
    st.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (whole.size() < whole.capacity()) {
      whole.push_back(std::chrono::duration<double>(end - start).count() * 1e6);
      command.push_back(std::chrono::duration<double>(done - start).count() * 1e6);
    }
  }
  Percentiles(st, whole, "");
  Percentiles(st, command, "cmd_");
}
BENCHMARK_CAPTURE(BM_KeyToRefreshedStgPage, Mark, vk::kSpace, 0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyToRefreshedStgPage, MapPoint, 'M', 0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyToRefreshedStgPage, Finish, vk::kReturn, 0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyToRefreshedStgPage, SsStart, 'S', 0, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyToRefreshedStgPage, Tc, 'T', 0, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyToRefreshedStgPage, TargetTimeEdit, 'R', kModCtrl, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ordax

BENCHMARK_MAIN();
