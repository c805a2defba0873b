#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace ordax {

// Tells a second report of one epoch from the next epoch. A receiver that
// tracks several systems may send one fix under two talkers ("$GPRMC" and then
// "$GNRMC" with the same time field); the first line of an epoch is taken and
// a line of another talker with the same time field is a copy of it. The same
// talker repeating a time is not taken for a copy: a receiver that sends no
// fraction of a second at 5 Hz does that with five different fixes.
class NmeaEpoch {
 public:
  // `talker` is the line's two talker letters, `time` its time field. True for
  // a copy of the last line taken; otherwise this line is now the last taken.
  bool IsCopy(std::string_view talker, std::string_view time) {
    const bool copy = have_ && talker != Talker() && !time.empty() && time == Time();
    if (copy) return true;
    have_ = true;
    talker_[0] = talker.size() > 0 ? talker[0] : '\0';
    talker_[1] = talker.size() > 1 ? talker[1] : '\0';
    // A time field longer than any receiver's is kept as none, so it never
    // makes the next line a copy.
    timeLen_ = time.size() <= time_.size() ? time.size() : 0;
    for (std::size_t k = 0; k < timeLen_; ++k) time_[k] = time[k];
    return false;
  }

 private:
  std::string_view Talker() const { return std::string_view(talker_.data(), 2); }
  std::string_view Time() const { return std::string_view(time_.data(), timeLen_); }

  bool have_ = false;
  std::array<char, 2> talker_{};
  std::array<char, 16> time_{};
  std::size_t timeLen_ = 0;
};

}  // namespace ordax
