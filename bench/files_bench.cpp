// Cost of storing a full stage path and of finding a reference path among the
// path files of a data folder.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/text.h"
#include "files/path_file.h"
#include "files/path_record_codec.h"
#include "files/reference_path_file.h"
#include "platform/file_replacer.h"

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

// Two hours at 5 Hz: 36000 distinct moving points.
void FillFullPath(RallyState& s, PathBuffers& p) {
  for (int i = 0; i < PathBuffers::kSize; ++i) {
    const auto k = static_cast<std::size_t>(i);
    p.PathLat[k] = 35.1234567L + i * 0.00001L;
    p.PathLon[k] = 136.1234567L + i * 0.000005L;
    p.PathAlt[k] = 400 + i % 300;
    p.PathDate[k] = EncodeDate(2011, 5, 14);
    p.PathTime[k] = 36000 + i * 0.2L;
    p.PathTrip[k] = i * 0.0025L;
    p.PathCourse[k] = 90 + i % 180;
    p.PathSpeed[k] = 40 + i % 80;
    p.PathSats[k] = 8;
  }
  s.PathCount = PathBuffers::kSize;
  s.PathKind = "SS";
}

void BM_SaveStagePathFull(benchmark::State& state) {
  ScratchFolder dir;
  RallyState s;
  PathBuffers p;
  ReferencePath ref;
  ManualClock clock(EncodeDate(2011, 5, 14) + 0.75);
  FillFullPath(s, p);
  std::string error;
  for (auto _ : state) {
    if (!SaveStagePath(s, p, ref, dir.Path(), clock, error)) state.SkipWithError(error.c_str());
  }
  state.SetBytesProcessed(state.iterations() * PathBuffers::kSize * 128);
}
BENCHMARK(BM_SaveStagePathFull)->Unit(benchmark::kMillisecond);

// The part of the store that is ours, without the disk: encoding 36000 records.
void BM_EncodeStagePathFull(benchmark::State& state) {
  RallyState s;
  PathBuffers p;
  FillFullPath(s, p);
  for (auto _ : state) benchmark::DoNotOptimize(EncodeStagePath(p, s.PathCount, s.PathKind));
}
BENCHMARK(BM_EncodeStagePathFull)->Unit(benchmark::kMillisecond);

// The disk's share of the store: one write of 4.6 MB, fsync and rename.
void BM_ReplaceFileOfAFullPath(benchmark::State& state) {
  ScratchFolder dir;
  const std::string bytes(static_cast<std::size_t>(PathBuffers::kSize) * 128, 'x');
  std::string error;
  for (auto _ : state) {
    if (!ReplaceFile(dir.Path() + "SS201105141800.dtb", bytes, error)) {
      state.SkipWithError(error.c_str());
    }
  }
}
BENCHMARK(BM_ReplaceFileOfAFullPath)->Unit(benchmark::kMillisecond);

void BM_ExportStagePathCsvFull(benchmark::State& state) {
  ScratchFolder dir;
  RallyState s;
  PathBuffers p;
  ReferencePath ref;
  ManualClock clock(EncodeDate(2011, 5, 14) + 0.75);
  FillFullPath(s, p);
  std::string error;
  for (auto _ : state) {
    if (!ExportStagePathCsv(s, p, ref, dir.Path(), clock, error)) {
      state.SkipWithError(error.c_str());
    }
  }
}
BENCHMARK(BM_ExportStagePathCsvFull)->Unit(benchmark::kMillisecond);

// 500 reference files of 3000 records (10 minutes of recce at 5 Hz) spread over
// the map; the car stands at the start of the one it looks for, or of none.
void BM_LoadReferencePath500Files(benchmark::State& state) {
  const bool match = state.range(0) != 0;
  ScratchFolder dir;
  std::string records(3000 * 128, '\0');
  for (std::size_t i = 0; i < 3000; ++i) {
    PathRecord r;
    r.Lat = 35 + i * 0.00001L;
    r.Lon = 136;
    EncodePathRecord(r, reinterpret_cast<unsigned char*>(records.data()) + i * 128);
  }
  std::string error;
  for (int f = 0; f < 500; ++f) {
    const Extended lat = 34 + (f % 25) * 0.1L, lon = 135 + (f / 25) * 0.1L;
    const std::string name =
        Format("PTH_%.9d%.10d.dtb", TruncToInt(lat * 10000000), TruncToInt(lon * 10000000));
    if (!ReplaceFile(dir.Path() + name, records, error)) state.SkipWithError(error.c_str());
  }
  const Extended carLat = match ? 34 + 12 * 0.1L : 10, carLon = match ? 135 + 7 * 0.1L : 10;
  ReferencePath ref;
  for (auto _ : state) {
    ref.RefCount = 0;
    if (!LoadReferencePath(ref, dir.Path(), carLat, carLon, 6367444.5L, error)) {
      state.SkipWithError(error.c_str());
    }
    benchmark::DoNotOptimize(ref.RefCount);
  }
  if (match && ref.RefCount != 3000) state.SkipWithError("reference not found");
}
BENCHMARK(BM_LoadReferencePath500Files)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ordax

BENCHMARK_MAIN();
