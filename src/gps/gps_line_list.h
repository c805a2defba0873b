#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ordax {

// What the list box ListBoxGpsText on the GPS page shows: the newest nine lines
// of the GNSS talkers ("$GP", "$GN", ...) and link notices, newest on top. The
// receive thread inserts while the page may be hidden; the main thread asks for
// what came since it last looked, so the box takes one row per new line, and
// for all of them when the page opens. Insert reuses the storage of the line it
// drops, so the receive thread allocates nothing here once the list is full of
// lines of their usual length. Count() takes no lock: the main thread's tick
// asks it whether anything came without ever holding up the receive thread.
class GpsLineList {
 public:
  static constexpr std::size_t kMaxLines = 9;

  // Any thread.
  void Insert(std::string_view line);
  // Every line kept, newest first.
  std::vector<std::string> Lines() const;
  // The lines inserted since the call that returned `seen` (0: since the
  // start), newest first, at most kMaxLines; `seen` moves on to now. More than
  // kMaxLines since then is told by `overflowed`: the older ones are gone.
  std::vector<std::string> Since(uint64_t& seen, bool& overflowed) const;
  // How many lines were ever inserted; any thread, without waiting.
  uint64_t Count() const { return count_.load(std::memory_order_acquire); }

 private:
  mutable std::mutex lock_;
  std::array<std::string, kMaxLines> ring_;
  // Written under lock_; ring_[(count_ - 1) % kMaxLines] is the newest.
  std::atomic<uint64_t> count_{0};
};

}  // namespace ordax
