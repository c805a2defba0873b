#pragma once

#include "engine/rally_state.h"
#include "engine/types.h"

namespace ordax {

struct HourMinute {
  Integer Hour = 0;
  Integer Minute = 0;
  bool operator==(const HourMinute&) const = default;
};

// The liaison start that the "jrc" rules derive from a stage finish at `finish`
// seconds into the day: the next whole minute, wrapped into the day (a finish at
// 23:59:30 or at 24:00:00 opens the liaison at 00:00 or 00:01).
HourMinute NextWholeMinute(Extended finish);

// Sets TcStartTime, TcStartHour and TcStartMin to `start`, and the due time
// from it: SetDueTime when TcTime > 0, else the start itself.
void SetTcStart(const FixGuard& g, HourMinute start);

// TcDueTime = TcStartTime + TcTime, less a day only when above 86400 (exactly
// 86400 stays and shows 24:00), with TcDueHour and TcDueMin its whole hours and
// minutes, cut toward zero.
void SetDueTime(const FixGuard& g);

}  // namespace ordax
