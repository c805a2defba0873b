#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"

namespace ordax {

// The co-driver's log, newest entry on top. Entries arrive from the receive
// thread and the main thread; one lock guards every access.
class EventLog {
 public:
  explicit EventLog(std::string mapBaseUrl) : mapBaseUrl_(std::move(mapBaseUrl)) {}

  // Puts an entry on top: Tag, Text, Note and, when both coordinates are
  // non-zero, the map link labelled Label. Empty values give no line.
  void LogEvent(std::string_view tag, std::string_view text, std::string_view note,
                std::string_view label, Extended lat, Extended lon);

  std::vector<std::string> Lines() const;
  // The lines together with the generation they are of, taken in one step.
  std::vector<std::string> Lines(std::uint64_t& generation) const;
  // Replaces the whole log, for the take-over of the user's edits.
  void SetLines(const std::vector<std::string>& lines);
  // The take-over of the Log page's memo: its lines replace the log when it
  // holds at least as many; fewer means entries came in while it was open (or
  // lines were deleted), and the log stays. One step under the lock, so no entry
  // slips in between the count and the replacement. Returns whether it replaced.
  bool TakeOverEdits(const std::vector<std::string>& edited);
  std::size_t Size() const;
  bool Empty() const { return Size() == 0; }
  // Counts every change of the lines (entries, replacements), so that a reader
  // on the main thread notices an entry made on the receive thread.
  std::uint64_t Generation() const;
  const std::string& MapBaseUrl() const { return mapBaseUrl_; }

 private:
  const std::string mapBaseUrl_;
  mutable std::mutex lock_;
  std::deque<std::string> lines_;
  std::uint64_t generation_ = 0;
};

}  // namespace ordax
