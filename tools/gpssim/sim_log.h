#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace ordax::gpssim {

// What the simulator saw and did, one event a line: milliseconds since start,
// the event, and its text with CR and LF written as \r and \n. Tests read it.
//   rx      a command frame received, exactly as it came
//   rx-bad  a frame with a wrong checksum, ignored
//   tx      a reply sent (sentences are not logged)
//   peer-open / peer-closed / hangup / replug
class SimLog {
 public:
  SimLog() = default;
  SimLog(const SimLog&) = delete;
  SimLog& operator=(const SimLog&) = delete;
  ~SimLog();

  bool Open(const std::string& path);
  void Write(int64_t ms, std::string_view event, std::string_view text = {});

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace ordax::gpssim
