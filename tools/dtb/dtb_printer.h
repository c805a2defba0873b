#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "record/path_record.h"

namespace ordax {

// The three views of a path or day-track file that ordax-dtb prints. Each
// record's text is made on its own, so the output goes out as the file is read.
class DtbPrinter {
 public:
  enum class View {
    // One line per record: index, local date and time, elapsed days and
    // seconds, latitude, longitude, altitude, speed, reverse course, trip,
    // satellites.
    Dump,
    // The lines the CSV export writes for the same points, CR LF ends.
    Csv,
    // A GPX 1.1 track: position, elevation, time in UTC (local time + the
    // bias at it), satellites and speed in m/s (the track-point extension map
    // programs read).
    Gpx,
  };
  // The bias in minutes (UTC = local + bias) in force at a local time.
  using BiasAt = std::function<int(Timestamp local)>;

  DtbPrinter(View view, std::string_view trackName, BiasAt biasAt);
  View Kind() const { return view_; }

  // What comes before the first record: the dump's column line, the GPX head.
  void Begin(std::string& out) const;
  // The next record of the file. Values no drive gives (ImplausibleFields)
  // come from a damaged file: the dump shows "corrupt" in their columns, the
  // CSV and GPX views leave such a record out.
  void Record(std::string& out, const PathRecord& r);
  // Records so far that held such values.
  std::size_t Corrupt() const { return corrupt_; }
  // Records so far.
  std::size_t Records() const { return index_; }
  // What comes after the last record.
  void End(std::string& out) const;

 private:
  View view_;
  std::string trackName_;
  BiasAt biasAt_;
  std::size_t index_ = 0;
  std::size_t corrupt_ = 0;
  bool csvStarted_ = false;
  Extended csvStart_ = 0;  // the time of day of the first record shown
};

}  // namespace ordax
