#include "gps/gps_line_list.h"

#include <algorithm>

namespace ordax {

void GpsLineList::Insert(std::string_view line) {
  std::lock_guard<std::mutex> guard(lock_);
  ring_[count_ % kMaxLines].assign(line);
  ++count_;
}

std::vector<std::string> GpsLineList::Lines() const {
  uint64_t seen = 0;
  bool overflowed = false;
  return Since(seen, overflowed);
}

std::vector<std::string> GpsLineList::Since(uint64_t& seen, bool& overflowed) const {
  std::lock_guard<std::mutex> guard(lock_);
  const uint64_t fresh = seen <= count_ ? count_ - seen : count_;
  overflowed = fresh > kMaxLines;
  const uint64_t n = std::min<uint64_t>(fresh, kMaxLines);
  std::vector<std::string> lines;
  lines.reserve(n);
  for (uint64_t k = 0; k < n; ++k) lines.push_back(ring_[(count_ - 1 - k) % kMaxLines]);
  seen = count_;
  return lines;
}

uint64_t GpsLineList::Count() const {
  std::lock_guard<std::mutex> guard(lock_);
  return count_;
}

}  // namespace ordax
