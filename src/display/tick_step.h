#pragma once

#include <span>

#include "display/view_set.h"
#include "engine/rally_state.h"
#include "platform/timestamp.h"

namespace ordax {

// A part of the refresh tick whose logic lives above the display, as the
// regularity zone's: its writes to the state under FixLock, then its page's
// panels from the tick's copy once the lock is released.
class TickStep {
 public:
  virtual ~TickStep() = default;
  // After the automatic stage start, with the lock held. `due`: the page
  // refresh is due in this tick; `now` is the PC clock.
  virtual void ApplyLocked(const FixGuard& g, Timestamp now, bool due, int pageIndex) = 0;
  // After the page refresh, from the state as the tick left it.
  virtual void Write(const RallyData& s, bool due, int pageIndex) = 0;
  // The controls Write drives.
  virtual std::span<const ViewSet::Id> Controls() const = 0;
};

}  // namespace ordax
