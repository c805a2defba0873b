#pragma once

#include <string>
#include <string_view>

#include "engine/rally_state.h"
#include "engine/tc_start.h"

namespace ordax {

// How the keypad fields show and read the stage and liaison values, and how the
// log writes them. The SS start and TC commands and every value edit share
// them, so a time typed in one dialog means the same in all of them, and a
// correction's log entry reads like the entry it replaces.

// A time of day as typed: hhmm as one whole number (unit "HNN"), hour and
// minute by truncating division, unchecked, so 1075 is 10:75 and 40500 s.
struct HourMinuteEntry {
  Integer Hour = 0;
  Integer Minute = 0;
  Extended Seconds = 0;  // Hour * 3600 + Minute * 60
};
// "%d%.2d": 9:05 shows as 905.
std::string HourMinuteEntryText(Integer hour, Integer minute);
// Text that is not a whole number of the Integer range reads 0 (00:00).
HourMinuteEntry ReadHourMinute(std::string_view text);

// A duration as whole minutes (unit "Min"): 60.5 is no whole number and reads 0.
struct MinutesEntry {
  Integer Hours = 0;
  Integer Minutes = 0;
  Extended Seconds = 0;  // Hours * 3600 + Minutes * 60
};
// "%d" of the minutes in all.
std::string MinutesText(Integer hours, Integer minutes);
MinutesEntry ReadMinutes(std::string_view text);

// A distance in km, "%.2f"; read by the number reader (not a number: 0).
std::string DistanceText(Extended km);
Extended ReadDistance(std::string_view text);

// The due time after a change of the liaison's start or target time is
// SetDueTime (engine/tc_start.h, included above): TcStartTime + TcTime, less a
// day only when above 86400, so exactly midnight stays 86400 and shows 24:00.
// It lives in the engine because the stage finish sets the liaison start too.

// The TC command's own due time: the day wraps at 86400 already, so midnight
// is 0 and shows 00:00. Also rewrites TcTimeHour/TcTimeMin from TcTime.
void SetDueTimeAtTc(const FixGuard& g);

// TcTrgAve = TcDist / (TcTime / 3600) km/h, only when TcTime > 0; otherwise it
// keeps its value.
void SetTargetAverage(const FixGuard& g);

// The event-log texts of the stage and liaison entries, shared by the first
// entry ("<<SS>>", "<<TC>>") and its corrections ("<<SS(replace)>>",
// "<<TC(replace)>>"), so a correction reads exactly like the entry it replaces.

// "%.2d:%.2d %.2fkm": SS start and stage distance.
std::string SsEntryText(const RallyData& s);
// "%.2d:%.2d + %.2d:%.2d = %.2d:%.2d %.2fkm (%.1fkm/h)": the liaison that
// follows the stage, noted only under the "FIA" rules.
std::string SsLiaisonNote(const RallyData& s);
// "%.2d:%.2d + %.2d:%.2d = %.2d:%.2d": liaison start, target time, due time.
std::string TcEntryText(const RallyData& s);
// "%.2fkm (%.1fkm/h)": liaison distance and target average.
std::string TcEntryNote(const RallyData& s);

}  // namespace ordax
