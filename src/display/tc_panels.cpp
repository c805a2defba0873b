#include "display/tc_panels.h"

#include <cmath>

#include "display/panel_text.h"
#include "engine/display_rules.h"
#include "engine/text.h"

namespace ordax {

namespace {

constexpr Extended kEvening = 64800;  // 18:00
constexpr Extended kMorning = 21600;  // 06:00

bool ShownInFull(const RallyData& s) {
  return s.FiaRules || s.SsPhase == kSsLiaison;
}

// Where the clock stands against the TC start: still ahead by Span seconds, or
// past it by Span seconds. The TC start is a whole minute; the clock is cut to
// whole seconds except in the midnight case with a target time.
struct TcClock {
  bool Ahead = false;
  Extended Span = 0;
};

TcClock ReadTcClock(const RallyData& s) {
  const Extended n = s.GpsTime;
  const Extended start = s.TcStartTime;
  const Extended whole = std::trunc(n);
  if (n > kEvening && start < kMorning) return {true, start + kSecondsPerDay - whole};
  if (start > kEvening && n < kMorning) {
    return {false, s.TcTime > 0 ? n + kSecondsPerDay - start : whole + kSecondsPerDay - start};
  }
  if (n < start) return {true, start - whole};
  return {false, whole - start};
}

// "m:ss" under an hour (with `sign` before it), else "h:mm:ss" without sign.
std::string SpanText(Extended t, const char* sign) {
  const ClockSplit c = SplitClock(t);
  if (t < 3600) return Format("%s%d:%.2d ", sign, c.Minutes, c.Seconds);
  return Format("%d:%.2d:%.2d ", c.Hours, c.Minutes, c.Seconds);
}

}  // namespace

TcPanels::TcPanels(ViewSet& view)
    : view_(view),
      sta_(view.Add("PanelTcSta", Design("00:00", kWhite))),
      trgTm_(view.Add("PanelTrgTm", Design("00:00", kSilver))),
      tcIn_(view.Add("PanelTrgTcIn", Design("00:00", kLightAqua))),
      toTc_(view.Add("PanelToTcTm", Design("-0:00 ", kLime))),
      restMin_(view.Add("LabelRestMin", Design("+99"))),
      trgDist_(view.Add("PanelTrgDist", Design("0.00 ", kWhite))),
      tcTrip_(view.Add("PanelTcTrip", Design("0.00 ", kSilver))),
      distToTc_(view.Add("PanelDistToTc", Design("0.00 ", kLightAqua))),
      trgAve_(view.Add("LabelTrgAve", Design("99.9"))),
      curAve_(view.Add("LabelCurAve", Design("99.9"))),
      aveToTc_(view.Add("LabelTrgAveToTc", Design("999.9"))) {}

void TcPanels::Apply(const FixGuard& g) {
  RallyData& s = g.State();
  if (!ShownInFull(s)) return;
  if (!(s.TcTime > 0)) {
    s.TcElapsed = 0;
    return;
  }
  const TcClock c = ReadTcClock(s);
  s.TcElapsed = c.Ahead ? 0 : c.Span;
}

void TcPanels::Write(const RallyData& s) {
  if (ShownInFull(s)) {
    WriteFull(s);
  } else {
    WriteReduced(s);
  }
}

void TcPanels::WriteFull(const RallyData& s) {
  const bool target = s.TcTime > 0;
  view_.SetCaption(sta_, HourMinuteText(s.TcStartHour, s.TcStartMin));
  if (target) {
    view_.SetCaption(trgTm_, HourMinuteText(s.TcTimeHour, s.TcTimeMin));
    view_.SetCaption(tcIn_, HourMinuteText(s.TcDueHour, s.TcDueMin));
  } else {
    view_.SetCaption(trgTm_, "");
    view_.SetCaption(tcIn_, HourMinuteText(s.TcStartHour, s.TcStartMin));
  }

  const TcClock c = ReadTcClock(s);
  if (c.Ahead) {
    view_.SetColor(toTc_, kWhite);
    view_.SetCaption(toTc_, SpanText(c.Span, "+"));
  } else {
    // Time in hand against the target; without one, the time since the start
    // shows as lateness.
    const Extended inHand = (target ? s.TcTime : 0) - c.Span;
    if (inHand > 0) {
      view_.SetColor(toTc_, inHand > 60 ? kYellow : kLightAqua);
      view_.SetCaption(toTc_, SpanText(inHand, ""));
    } else {
      const Extended late = -inHand;
      view_.SetColor(toTc_, late >= 900 ? kRed : late >= 60 ? kOrange : kLime);
      view_.SetCaption(toTc_, SpanText(late, "-"));
    }
  }
  WriteDistances(s);
}

void TcPanels::WriteDistances(const RallyData& s) {
  if (!(s.TcDist > 0)) {
    view_.SetCaption(trgDist_, "");
    view_.SetCaption(tcTrip_, TenMetreText(s.TcTrip));
    for (ViewSet::Id id : {distToTc_, trgAve_, curAve_, aveToTc_, restMin_}) {
      view_.SetCaption(id, "");
    }
    return;
  }
  view_.SetCaption(trgDist_, KmText(s.TcDist));
  view_.SetCaption(trgAve_, s.TcTime > 0 ? Format("%.1f", s.TcTrgAve) : std::string());
  view_.SetCaption(tcTrip_, TenMetreText(s.TcTrip));
  view_.SetCaption(
      curAve_, s.TcElapsed > 0 ? Format("%.1f", s.TcTrip / (s.TcElapsed / 3600)) : std::string());
  // The conditions compare the exact values; the panels show the display values.
  const Extended distLeft = s.TcDist - s.TcTrip;
  if (!(distLeft > 0)) {
    view_.SetCaption(distToTc_, "");
    view_.SetCaption(aveToTc_, "");
    view_.SetCaption(restMin_, "");
    return;
  }
  view_.SetCaption(distToTc_, KmText(s.TcDist - TenMetreValue(s.TcTrip)));
  const Extended timeLeft = s.TcTime - s.TcElapsed;
  if (!(timeLeft > 0)) {
    view_.SetCaption(aveToTc_, "");
    view_.SetCaption(restMin_, "");
    return;
  }
  view_.SetCaption(aveToTc_, Format("%.1f", distLeft / (timeLeft / 3600)));
  if (s.TcTrip > 0 && s.TcElapsed > 0) {
    // The time left less the time the rest takes at the current average.
    const Extended spare = timeLeft - distLeft / (s.TcTrip / s.TcElapsed);
    // Adding zero turns the -0 of a truncated -0.5 into 0, which "%.0f" would
    // print as "-0".
    view_.SetCaption(restMin_, Format("%.0f", std::trunc(spare / 60) + 0.0L));
  } else {
    view_.SetCaption(restMin_, "");
  }
}

void TcPanels::WriteReduced(const RallyData& s) {
  view_.SetCaption(sta_, "");
  view_.SetCaption(trgTm_,
                   s.TcTime > 0 ? HourMinuteText(s.TcTimeHour, s.TcTimeMin) : std::string());
  view_.SetCaption(tcIn_, "");
  view_.SetCaption(toTc_, "");
  if (s.TcDist > 0) {
    view_.SetCaption(trgDist_, KmText(s.TcDist));
    view_.SetCaption(trgAve_,
                     s.TcTime > 0 ? Format("%.1f", s.TcDist / (s.TcTime / 3600)) : std::string());
  } else {
    view_.SetCaption(trgDist_, "");
    view_.SetCaption(trgAve_, "");
  }
  for (ViewSet::Id id : {tcTrip_, distToTc_, curAve_, aveToTc_, restMin_}) view_.SetCaption(id, "");
}

}  // namespace ordax
