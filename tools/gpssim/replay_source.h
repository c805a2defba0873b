#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ordax::gpssim {

// An NMEA capture played back as the receiver's output, paced by the times of
// its RMC sentences: the lines after an RMC go out with it, and the next RMC
// waits for the time between the two. A step back in time or one longer than
// five minutes (a gap in the capture) costs one second. With `fast` nothing waits.
class ReplaySource {
 public:
  bool Load(const std::string& path, bool fast, std::string& error);

  // The bodies (between "$" and "*") of the lines due `elapsedMs` after the start,
  // at most `limit` of them.
  void TakeDue(int64_t elapsedMs, std::size_t limit, std::vector<std::string>& bodies);
  // When the next line is due, or -1 when the capture is over.
  int64_t NextDueMs() const;

 private:
  struct Line {
    std::string body;
    int64_t dueMs;
  };
  std::vector<Line> lines_;
  std::size_t next_ = 0;
};

}  // namespace ordax::gpssim
