/*
 * Keeps lines in a ring whose slot is an ever-growing count modulo nine; readers hold their own
 * count, so one reader takes nothing from another.
 */
#include "gps/gps_line_list.h"

#include <algorithm>

namespace ordax {

void GpsLineList::Insert(std::string_view line) {
  std::lock_guard<std::mutex> guard(lock_);
  const uint64_t count = count_.load(std::memory_order_relaxed);
  ring_[count % kMaxLines].assign(line);
  count_.store(count + 1, std::memory_order_release);
}

std::vector<std::string> GpsLineList::Lines() const {
  uint64_t seen = 0;
  bool overflowed = false;
  return Since(seen, overflowed);
}

std::vector<std::string> GpsLineList::Since(uint64_t& seen, bool& overflowed) const {
  std::lock_guard<std::mutex> guard(lock_);
  const uint64_t count = count_.load(std::memory_order_relaxed);
  // A `seen` beyond the count would wrap the subtraction, so it is treated like 0. With `seen` 3
  // and count 15, 12 are fresh: `overflowed` is set and nine come back.
  const uint64_t fresh = seen <= count ? count - seen : count;
  overflowed = fresh > kMaxLines;
  const uint64_t n = std::min<uint64_t>(fresh, kMaxLines);
  std::vector<std::string> lines;
  lines.reserve(n);
  for (uint64_t k = 0; k < n; ++k) lines.push_back(ring_[(count - 1 - k) % kMaxLines]);
  seen = count;
  return lines;
}

}  // namespace ordax
