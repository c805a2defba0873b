#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/rally_state.h"
#include "engine/types.h"
#include "platform/clock.h"

namespace ordax {

// The offset typed as "+HH:MM" or "-HH:MM" (the sign, two digits, a colon, two
// digits, minutes below 60, at most 14:00 either way) as a bias: UTC = local +
// bias, so "+02:00" is -120. Anything else, blanks included, is nothing.
std::optional<Integer> ParseUtcOffset(std::string_view text);

// The offset of a bias in at most eight characters, as the header's small
// clock label holds them: "UTC+2" for -120, "UTC-3:30" for 210, "UTC+0" for 0;
// the few offsets of ten hours and more with minutes go without "UTC" ("+10:30").
std::string UtcOffsetText(Integer bias);

// The setting ORDAX_UTC_OFFSET ("+HH:MM" or "-HH:MM") as a bias; nothing when it
// is unset or empty. A value that does not read is nothing too, and `problem`
// says so.
std::optional<Integer> UtcOffsetSetting(const char* value, std::string& problem);

// Seconds since 1970-01-01 00:00 UTC of a $GPRMC's time ("hhmmss" with up to
// three decimals) and date ("ddmmyy", years 2000 to 2099) fields; nothing when
// either is not a real time and date.
std::optional<std::int64_t> RmcUtcSeconds(std::string_view timeField, std::string_view dateField);

// A new bias in force: the rally state's clock times that wait for the GPS
// clock are moved with it, so that they keep naming the same moment and no
// stage time, time in hand or start minute moves. Those are the SS start while
// a stage is armed or running and the regularity zone's start while one is
// (an entry that is no time of day, such as 10:75, stays as typed), and the TC
// start and due time unless a "jrc" stage has cleared them until its finish. A finished stage, the
// results and the recorded paths keep the clock they were taken on.
void ApplyTimeZoneBias(const FixGuard& g, Integer bias);

// Follows the bias in force across a change of offset (summer time) by the
// receiver's date and time. A change is taken when two valid fixes in a row,
// the later one later and at most two days on, lie either side of it; the first
// valid fix is measured from the PC clock, so a change between start-up and the
// first fix counts too. A lone date that jumps (a receiver's cold start, a
// week-number rollover) is no drive across a change: it only sets the point the
// next fix is measured from. The clock is asked once per UTC minute, as offsets
// change on whole minutes. A fixed bias never changes.
class TimeZoneFollower {
 public:
  // For each $GPRMC under FixLock, before its local time is derived; `valid`
  // is its status "A". The PC clock is read at the first valid fix only.
  void Follow(const FixGuard& g, std::string_view timeField, std::string_view dateField, bool valid,
              Clock& clock);

 private:
  bool anchored_ = false;
  std::int64_t anchorUtc_ = 0;
  Integer anchorBias_ = 0;
  // The hour, minute and date of the last fix read: the next ones of that
  // minute, four in five at 5 Hz, are passed over without reading them.
  std::uint32_t lastHhmm_ = 0;  // the characters "hhmm"
  std::uint64_t lastDate_ = 0;  // and "ddmmyy"
};

}  // namespace ordax
