#pragma once

#include <string>
#include <string_view>

#include "engine/rally_state.h"
#include "platform/clock.h"
#include "record/path_buffers.h"
#include "record/reference_path.h"

namespace ordax {

// A finished path is stored as a file of 128-byte records and, when the CSV
// switch is on, as a CSV file, both in the data folder. Three name forms:
//   recce without a reference loaded  PTH_<lat e7 "%.9d"><lon e7 "%.10d">.dtb / .csv
//   SS                                SS<yyyymmddhhnn>.dtb, _SS<yyyymmddhhnn>.csv
//   recce with a reference loaded     RECC<yyyymmddhhnn>.dtb, _RECC<yyyymmddhhnn>.csv
struct PathFileNames {
  std::string Path;
  std::string Csv;
};
PathFileNames StagePathNames(std::string_view pathKind, bool referenceLoaded, Extended startLat,
                             Extended startLon, Timestamp now);

// The records of a path file: each point's time (its date plus the time of day
// split to milliseconds), the time since point 0 in days and seconds, and its
// fix. A point at the previous point's position is left out, and in a recce so
// is a standing point (speed 0) after the first.
struct EncodedPath {
  std::string Bytes;
  int Records = 0;
};
EncodedPath EncodeStagePath(const PathBuffers& p, Integer pathCount, std::string_view pathKind);

// Fewer records than this leave no path file.
constexpr int kMinPathRecords = 10;

struct StoredPath {
  bool Written = false;  // a path file was written and kept
  std::string FileName;  // folder + name of that file
  int Records = 0;
};

// Writes the path file of the first pathCount points. A path of fewer than 10
// records writes nothing and leaves any older file of that name alone. False
// with the error text when the file cannot be written (the old one stays whole).
bool WriteStagePath(const PathBuffers& p, Integer pathCount, std::string_view pathKind,
                    bool referenceLoaded, const std::string& dataFolder, Timestamp now,
                    StoredPath& stored, std::string& error);

// SaveStagePath: WriteStagePath of the finished path in the rally state; for an
// SS, SsPathFileName becomes the file's full name, or empty when none was kept.
// Reads PathCount and PathKind and writes SsPathFileName under FixLock; the
// buffers are read without it, as nothing samples into a finished path.
bool SaveStagePath(RallyState& s, const PathBuffers& p, const ReferencePath& ref,
                   const std::string& dataFolder, Clock& clock, std::string& error);

// ExportStagePathCsv: every point 0 to PathCount - 1 as a CSV line, CR LF ends,
// written at once. Nothing for an empty path.
bool ExportStagePathCsv(RallyState& s, const PathBuffers& p, const ReferencePath& ref,
                        const std::string& dataFolder, Clock& clock, std::string& error);

// The CSV bytes of the first pathCount points.
std::string StagePathCsv(const PathBuffers& p, Integer pathCount);

}  // namespace ordax
