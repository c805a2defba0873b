#pragma once

#include "display/view_set.h"
#include "engine/rally_state.h"
#include "platform/timestamp.h"

namespace ordax {

// The labels of the header bar: receiver clock, fix status, position, speed,
// altitude, heading and mode, and PanelClock1, which shows the PC clock while no
// receiver is connected. While the connected receiver is lost, the fix status
// says so until the first fix after it is back. On the GPS page the receiver's
// clock gives way to the offset from UTC it is shown in ("UTC+09:00") for the
// first seconds of every minute, so that a wrong zone is seen there.
class HeaderBar {
 public:
  // What a tick tested and cleared in the state.
  struct Flags {
    bool Connected = false;
    bool NewFix = false;
    bool AltNew = false;
    bool Lost = false;  // GpsLinkLost
  };

  // LabelGpsOkNg while the receiver is lost.
  static const char* const kLostText;

  explicit HeaderBar(ViewSet& view);

  // With a receiver connected, tests and clears NewFix and GpsAltNew.
  static Flags TakeFlags(const FixGuard& g);
  // The pages are refreshed on every new fix, and in every tick without a
  // receiver, so that they show the stored state.
  static bool PageRefreshDue(const Flags& f) { return !f.Connected || f.NewFix; }

  // How long LabelGpsClock shows the offset in use, from the start of each
  // minute of the receiver's clock, while the GPS page is shown.
  static constexpr int kOffsetSeconds = 3;

  // Writes what the flags call for from `s`, the state as the tick left it;
  // `pcNow` is the PC clock, `gpsPage` whether the GPS page is shown.
  void Write(const Flags& f, const RallyData& s, Timestamp pcNow, bool gpsPage);

 private:
  ViewSet& view_;
  ViewSet::Id clock1_, gpsClock_, okNg_, ido_, keido_, spd_, elv_, dir_, adn_;
};

}  // namespace ordax
