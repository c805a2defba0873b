/*
 * Stores a finished path in two forms, as fixed-size binary records and as CSV text. SaveStagePath
 * and ExportStagePathCsv both start by copying the count and kind from the rally state with
 * TakePath, get their file name from StagePathNames, and hand complete contents to ReplaceFile.
 * The binary form leaves out points that add nothing to the track, whereas the CSV keeps them all,
 * so the line count of one need not match the record count of the other.
 */
#include "files/path_file.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "engine/text.h"
#include "files/path_csv.h"
#include "files/path_record_codec.h"
#include "files/time_named_file.h"
#include "platform/file_replacer.h"

namespace ordax {

namespace {

// The one test that tells the kinds apart: whatever is not exactly "RECC" is handled as an SS.
bool IsRecce(std::string_view kind) {
  return kind == "RECC";
}

// The calendar date of PathDate, worked out once for a run of equal dates.
class DateCache {
 public:
  Timestamp Of(Timestamp t) {
    // A NaN equals nothing, itself included, so the initial raw_ forces the first call to work out
    // its date.
    if (!(t == raw_)) {
      raw_ = t;
      date_ = DateOf(t);
    }
    return date_;
  }

 private:
  Timestamp raw_ = std::numeric_limits<Timestamp>::quiet_NaN();
  Timestamp date_ = 0;
};

// Date of the point plus its time of day split as the CSV splits it.
Timestamp PointTime(const PathBuffers& p, std::size_t i, DateCache& dates) {
  const PathTimeSplit c = SplitPathTime(p.PathTime[i]);
  // A time of 3661.5 s splits into 1 h, 1 min, 1 s and 500 ms, which gives ((1 * 60 + 1) * 60 + 1)
  // * 1000 + 500 = 3661500 ms.
  const double ms = ((static_cast<double>(c.Hours) * 60 + static_cast<double>(c.Minutes)) * 60 +
                     static_cast<double>(c.Seconds)) *
                        1000 +
                    static_cast<double>(c.Milliseconds);
  return dates.Of(p.PathDate[i]) + ms / kMsPerDay;
}

// The count and kind taken in one locked step, so that they belong to the same path; the count is
// cut to the size of the buffers and can index them.
struct PathSnapshot {
  Integer Count = 0;
  std::string Kind;
};

PathSnapshot TakePath(RallyState& s) {
  const FixGuard guard(s);
  return {std::min<Integer>(std::max<Integer>(s.PathCount, 0), PathBuffers::kSize), s.PathKind};
}

}  // namespace

PathFileNames StagePathNames(std::string_view pathKind, bool referenceLoaded, Extended startLat,
                             Extended startLon, Timestamp now) {
  if (IsRecce(pathKind) && !referenceLoaded) {
    // A start at 35.5 N 139.25 E gives "PTH_3550000001392500000". ReferenceNameStart reads the
    // position back from these fixed widths, so the format and that parser must change together. A
    // later recce from the same start gets the same name and replaces the file.
    const std::string stem =
        Format("PTH_%.9d%.10d", TruncToInt(startLat * 10000000), TruncToInt(startLon * 10000000));
    return {stem + ".dtb", stem + ".csv"};
  }
  const std::string stamp = FileTimeStamp(now);
  const std::string kind = IsRecce(pathKind) ? "RECC" : "SS";
  return {kind + stamp + ".dtb", "_" + std::string(pathKind) + stamp + ".csv"};
}

EncodedPath EncodeStagePath(const PathBuffers& p, Integer pathCount, std::string_view pathKind) {
  EncodedPath out;
  const auto count =
      static_cast<std::size_t>(std::clamp<Integer>(pathCount, 0, PathBuffers::kSize));
  if (count == 0) return out;
  // Room for every point up front, so records are encoded in place and data stays valid through
  // the loop; the resize at the end only cuts off the unused tail.
  out.Bytes.resize(count * PathRecord::kFileSize);
  auto* data = reinterpret_cast<unsigned char*>(out.Bytes.data());
  const bool recce = IsRecce(pathKind);
  DateCache dates;
  const Timestamp t0 = PointTime(p, 0, dates);
  // No real point lies at 99.9 N 199.9 E, so point 0 is always written.
  Extended prevLat = 99.9L, prevLon = 199.9L;
  for (std::size_t i = 0; i < count; ++i) {
    // prevLat and prevLon move only when a record is written, so the comparison is with the last
    // record kept, not with a point skipped in between.
    if (p.PathLat[i] == prevLat && p.PathLon[i] == prevLon) continue;
    // Point 0 stays even when the car stands, because elapsed times count from it and a recce
    // file's name carries its position.
    if (i > 0 && recce && p.PathSpeed[i] == 0) continue;
    const Timestamp time = PointTime(p, i, dates);
    const PathRecord r{.Time = time,
                       .ElapsedDays = time - t0,
                       .ElapsedSeconds = static_cast<Extended>(time - t0) * 3600 * 24,
                       .Lat = p.PathLat[i],
                       .Lon = p.PathLon[i],
                       .Alt = p.PathAlt[i],
                       .Speed = p.PathSpeed[i],
                       .Course = p.PathCourse[i],
                       .Trip = p.PathTrip[i],
                       .Sats = p.PathSats[i]};
    EncodePathRecord(r, data + static_cast<std::size_t>(out.Records) * PathRecord::kFileSize);
    ++out.Records;
    prevLat = p.PathLat[i];
    prevLon = p.PathLon[i];
  }
  out.Bytes.resize(static_cast<std::size_t>(out.Records) * PathRecord::kFileSize);
  return out;
}

bool WriteStagePath(const PathBuffers& p, Integer pathCount, std::string_view pathKind,
                    bool referenceLoaded, const std::string& dataFolder, Timestamp now,
                    StoredPath& stored, std::string& error) {
  // Reset first, so each early return below reports that no file was written.
  stored = {};
  if (pathCount <= 0) return true;
  const PathFileNames names =
      StagePathNames(pathKind, referenceLoaded, p.PathLat[0], p.PathLon[0], now);
  const EncodedPath encoded = EncodeStagePath(p, pathCount, pathKind);
  // Set before the length check: a path of 9 records reports Records 9 with Written false.
  stored.Records = encoded.Records;
  // Too short to be of use. Nothing is written, so a file stored earlier under
  // the same name (an SS in the same minute) is not lost to it either.
  if (encoded.Records < kMinPathRecords) return true;
  const std::string fileName = dataFolder + names.Path;
  if (!ReplaceFile(fileName, encoded.Bytes, error)) return false;
  stored.Written = true;
  stored.FileName = fileName;
  return true;
}

bool SaveStagePath(RallyState& s, const PathBuffers& p, const ReferencePath& ref,
                   const std::string& dataFolder, Clock& clock, std::string& error) {
  const PathSnapshot path = TakePath(s);
  if (path.Count == 0) return true;
  StoredPath stored;
  const bool ok = WriteStagePath(p, path.Count, path.Kind, ref.RefCount > 0, dataFolder,
                                 clock.Now(), stored, error);
  if (!IsRecce(path.Kind)) {
    // The name is empty after a failed write or a path too short to keep, so the state does not go
    // on naming the file of an earlier SS. The lock is taken anew here, so it is not held during
    // the file write.
    const FixGuard guard(s);
    s.SsPathFileName = stored.FileName;
  }
  return ok;
}

std::string StagePathCsv(const PathBuffers& p, Integer pathCount) {
  const auto count =
      static_cast<std::size_t>(std::clamp<Integer>(pathCount, 0, PathBuffers::kSize));
  std::string text;
  if (count == 0) return text;
  // An estimate per line that saves reallocations; longer lines still fit, as the string grows.
  text.reserve(count * 112);
  // The CSV counts elapsed time from point 0. With a start at 86390 s, a point at 10 s, after
  // midnight, shows 10 - 86390 + 86400 = 20 s.
  const Extended startTime = p.PathTime[0];
  for (std::size_t i = 0; i < count; ++i) {
    PathCsvPoint point;
    point.Date = p.PathDate[i];
    point.Time = p.PathTime[i];
    point.Lat = p.PathLat[i];
    point.Lon = p.PathLon[i];
    point.Alt = p.PathAlt[i];
    point.Speed = p.PathSpeed[i];
    point.Course = p.PathCourse[i];
    point.Trip = p.PathTrip[i];
    point.Sats = p.PathSats[i];
    AppendPathCsvLine(text, point, startTime);
    text += "\r\n";
  }
  return text;
}

bool ExportStagePathCsv(RallyState& s, const PathBuffers& p, const ReferencePath& ref,
                        const std::string& dataFolder, Clock& clock, std::string& error) {
  const PathSnapshot path = TakePath(s);
  if (path.Count == 0) return true;
  const PathFileNames names =
      StagePathNames(path.Kind, ref.RefCount > 0, p.PathLat[0], p.PathLon[0], clock.Now());
  // There is no minimum length here: a path of a single point still gives a CSV file.
  return ReplaceFile(dataFolder + names.Csv, StagePathCsv(p, path.Count), error);
}

}  // namespace ordax
