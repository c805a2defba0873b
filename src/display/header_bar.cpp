/*
 * Moves the receiver's news from the state to the header labels in two steps. TakeFlags needs the
 * guard and clears the fix and altitude flags it reports, so that news is handed out once. Write
 * then takes the flags and the state's data and changes the labels they call for.
 */
#include "display/header_bar.h"

#include "engine/text.h"
#include "engine/time_zone_bias.h"

namespace ordax {

// The receiver's figures start empty: their design captions would read as a
// position and a speed before the first sentence fills them.
HeaderBar::HeaderBar(ViewSet& view)
    : view_(view),
      clock1_(view.Add("PanelClock1", Design("00:00:00", kPaleYellow))),
      gpsClock_(view.Add("LabelGpsClock", Design("00:00:00"))),
      okNg_(view.Add("LabelGpsOkNg", Design("- - - - - -"))),
      ido_(view.Add("LabelGpsIdo", Design(""))),
      keido_(view.Add("LabelGpsKeido", Design(""))),
      spd_(view.Add("LabelGpsSpd", Design(""))),
      elv_(view.Add("LabelGpsElv", Design(""))),
      dir_(view.Add("LabelGpsDir", Design(""))),
      adn_(view.Add("LabelGpsADN", Design("*"))) {}

const char* const HeaderBar::kLostText = "GPS lost";

HeaderBar::Flags HeaderBar::TakeFlags(const FixGuard& g) {
  RallyData& s = g.State();
  Flags f;
  f.Connected = s.GpsConnected;
  // Returning here leaves NewFix and GpsAltNew as they are in the state.
  if (!f.Connected) return f;
  f.NewFix = s.NewFix;
  f.AltNew = s.GpsAltNew;
  // Not cleared below, unlike the other two, so it is reported again in each tick while the state
  // holds it.
  f.Lost = s.GpsLinkLost;
  s.NewFix = false;
  s.GpsAltNew = false;
  return f;
}

void HeaderBar::Write(const Flags& f, const RallyData& s, Timestamp pcNow, bool gpsPage) {
  if (!f.Connected) {
    const LocalDateTime t = DecodeDateTime(pcNow);
    view_.SetCaption(clock1_, Format("%.2d:%.2d:%.2d", t.Hour, t.Minute, t.Second));
    return;
  }
  if (f.NewFix) {
    const std::string clock = Format("%.2d:%.2d:%.2d", s.GpsHour, s.GpsMin, s.GpsSec);
    view_.SetCaption(clock1_, clock);
    // On the GPS page seconds 0, 1 and 2 show the offset; from 3 on the clock is back.
    view_.SetCaption(gpsClock_,
                     gpsPage && s.GpsSec < kOffsetSeconds ? UtcOffsetText(s.TimeZoneBias) : clock);
    view_.SetCaption(okNg_, s.FixValid ? "available" : "- - - - - -");
    view_.SetColor(okNg_, s.FixValid ? kBlack : kRed);
    view_.SetCaption(ido_, Format("%s%.6f", s.GpsNs, s.GpsLat));
    view_.SetCaption(keido_, Format("%s%.6f", s.GpsEw, s.GpsLon));
    view_.SetCaption(spd_, Format("%.2fkm/h", s.GpsSpeed));
    view_.SetCaption(dir_, Format("%.1f", s.GpsHeading));
    view_.SetCaption(adn_, s.GpsMode);
  }
  if (f.AltNew) view_.SetCaption(elv_, Format("%.1fm", s.GpsAlt));
  // Comes after the fix block so that the lost text wins when both flags are set in one tick.
  if (f.Lost) {
    view_.SetCaption(okNg_, kLostText);
    view_.SetColor(okNg_, kRed);
  }
}

}  // namespace ordax
