// The stage map's share of a display tick on PaintBoxSS with everything it can
// hold: a full 512-entry track, a 36000-entry reference path all in view, 256
// marks and 100 named waypoints, heading-up. Each iteration is timed on its
// own so that the median and the 99th percentile come out beside the mean.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "display/map_geometry.h"
#include "display/stage_map.h"
#include "display/stage_map_drawing.h"
#include "engine/text.h"
#include "ui/map_painter.h"

namespace ordax {
namespace {

constexpr Extended kLat = 35.5L, kLon = 136.25L, kEarth = 6367444.5L;

Extended North(Extended m) {
  return kLat + m / (kPi * kEarth) * 180;
}
Extended East(Extended m) {
  return kLon + m / (kPi * std::cos(kLat * kPi / 180) * kEarth) * 180;
}

struct Scene {
  Scene() {
    state.GpsLat = kLat;
    state.GpsLon = kLon;
    state.GpsHeading = 37;
    state.StageMapScale = 500;
    // The track winds in from the south-west, 5 m between entries, ending at
    // the car.
    for (int i = 0; i < RallyData::kRecentPosSize; ++i) {
      const Extended back = 5.0L * (RallyData::kRecentPosSize - 1 - i);
      state.RecentPos[static_cast<std::size_t>(i)] = {
          North(-back), East(-back * 0.4L + 30 * std::sin(back / 90))};
    }
    state.RecentPosIndex = 0;
    state.RecentPosCount = RallyData::kRecentPosSize;
    // A recce scribbled over the far window, a few metres between entries.
    for (int i = 0; i < ReferencePath::kSize; ++i) {
      const auto k = static_cast<std::size_t>(i);
      ref.Set(k, North(900 * std::sin(i * 0.0011L)), East(900 * std::sin(i * 0.0017L + 0.3L)));
    }
    ref.RefCount = ReferencePath::kSize;
    for (int i = 0; i < 256; ++i) {
      marks.AddMark(North(450 * std::sin(i * 0.7L)), East(450 * std::cos(i * 1.3L)));
    }
    for (int i = 0; i < 100; ++i) {
      const auto k = static_cast<std::size_t>(i);
      ways.WayPntLat[k] = North(480 * std::cos(i * 0.9L));
      ways.WayPntLon[k] = East(480 * std::sin(i * 0.5L));
      ways.WayPntName[k] = Format("CP%d 給油", i);
    }
    ways.WayPntCount = 100;
  }
  void Rearm() {
    ref.RefCount = ReferencePath::kSize;
    ref.RefIndex = 0;
  }

  RallyState state;
  MarkRing marks;
  WayPoints ways;
  ReferencePath ref;
};

class NoCanvas final : public MapCanvas {
 public:
  void Paint(MapBox, const MapDrawList& list) override {
    benchmark::DoNotOptimize(list.Items.data());
  }
};

using Micros = std::chrono::duration<double, std::micro>;

void Report(benchmark::State& st, std::vector<double>& us) {
  std::sort(us.begin(), us.end());
  if (us.empty()) return;
  st.counters["p50_us"] = us[us.size() / 2];
  st.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

// Lock and copy, reference search and draw list: DrawStageMap without painting.
void BM_MapBuild(benchmark::State& st) {
  Scene scene;
  NoCanvas canvas;
  StageMap map(scene.state, scene.marks, scene.ways, scene.ref, &canvas);
  std::vector<double> us;
  for (auto _ : st) {
    scene.Rearm();
    const auto t0 = std::chrono::steady_clock::now();
    map.DrawStageMap(MapBox::Ss);
    us.push_back(Micros(std::chrono::steady_clock::now() - t0).count());
  }
  Report(st, us);
}
BENCHMARK(BM_MapBuild)->Unit(benchmark::kMicrosecond);

// Painting one such draw list into the box's image.
void BM_MapPaint(benchmark::State& st) {
  Scene scene;
  MapSnapshot snapshot;
  {
    FixGuard lock(scene.state);
    snapshot.Take(lock, scene.marks);
  }
  const MapGeometry g = MapGeometry::Make(345, 248, snapshot, true);
  SearchReference(scene.ref, g);
  MapDrawList list;
  BuildStageMap(snapshot, g, scene.ways, scene.ref, kDefaultButtonFace, list);
  st.counters["points"] = static_cast<double>(list.Points.size());
  MapPainter painter;
  QImage image;
  std::vector<double> us;
  for (auto _ : st) {
    const auto t0 = std::chrono::steady_clock::now();
    painter.Paint(list, image);
    us.push_back(Micros(std::chrono::steady_clock::now() - t0).count());
  }
  Report(st, us);
}
BENCHMARK(BM_MapPaint)->Unit(benchmark::kMicrosecond);

// The whole map step of a tick, as the window runs it.
void BM_MapDrawAndPaint(benchmark::State& st) {
  Scene scene;
  MapImageCanvas canvas;
  StageMap map(scene.state, scene.marks, scene.ways, scene.ref, &canvas);
  std::vector<double> us;
  for (auto _ : st) {
    scene.Rearm();
    const auto t0 = std::chrono::steady_clock::now();
    map.DrawStageMap(MapBox::Ss);
    us.push_back(Micros(std::chrono::steady_clock::now() - t0).count());
  }
  Report(st, us);
}
BENCHMARK(BM_MapDrawAndPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ordax

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
