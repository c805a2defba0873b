/*
 * Starts an armed stage, keeps the time and average of a running one, and turns the stage state
 * into panel captions. Apply updates SsTime and SsAve in the shared state; Write then picks the
 * captions by SsPhase: 0 is idle or finished, 1 counts down, 2 runs. StartArmedStage moves the
 * phase from 1 to 2, and WriteStarted gives the captions for that moment. The writers only read
 * the state, so Apply has to run first for the time shown to be current.
 */
#include "display/ss_panels.h"

#include <algorithm>
#include <cmath>

#include "display/panel_text.h"
#include "engine/display_rules.h"
#include "engine/text.h"

namespace ordax {

namespace {

// Tenths capped at 9: no carry into the seconds.
long long CappedTenths(const ClockSplit& c) {
  return std::min<long long>(c.Tenths, 9);
}

std::string StartText(const RallyData& s) {
  // The seconds are a fixed 00 because a start is set by hour and minute only.
  return Format("%.2d:%.2d:00", s.SsStartHour, s.SsStartMin);
}

// A finished stage's time: "%d" tenths, as the results table writes them.
std::string FinishedStageTimeText(Extended t) {
  const ClockSplit c = SplitClock(t);
  if (c.Hours == 0) return Format("%d:%.2d.%d ", c.Minutes, c.Seconds, CappedTenths(c));
  return Format("%d:%.2d:%.2d.%d ", c.Hours, c.Minutes, c.Seconds, CappedTenths(c));
}

std::string RunningStageTimeText(Extended t) {
  const ClockSplit c = SplitClock(t);
  if (c.Hours == 0) return Format("%d:%.2d.%.1d ", c.Minutes, c.Seconds, CappedTenths(c));
  return Format("%d:%.2d:%.2d.%.1d ", c.Hours, c.Minutes, c.Seconds, CappedTenths(c));
}

// Leading units that are zero are dropped: 3723 s gives 1:02:03.0, 123 s gives 2:03.0 and 3 s
// gives 3.0.
std::string CountdownText(Extended t) {
  const ClockSplit c = SplitClock(t);
  if (c.Hours == 0 && c.Minutes == 0) return Format("%d.%.1d ", c.Seconds, CappedTenths(c));
  if (c.Hours == 0) return Format("%d:%.2d.%.1d ", c.Minutes, c.Seconds, CappedTenths(c));
  return Format("%d:%.2d:%.2d.%.1d ", c.Hours, c.Minutes, c.Seconds, CappedTenths(c));
}

}  // namespace

SsPanels::SsPanels(ViewSet& view)
    : view_(view),
      sta_(view.Add("PanelSSsta", Design("00:00:00", kWhite))),
      fin_(view.Add("PanelSSfin", Design("00:00:00.0", kSilver))),
      tm_(view.Add("PanelSStm", Design("0:00:00.0 ", kLightAqua))),
      dist_(view.Add("PanelSSdist", Design("0.00 ", kWhite))),
      trip_(view.Add("PanelSStrip", Design("0.00 ", kSilver))),
      toFin_(view.Add("PanelDistToFin", Design("0.00 ", kYellow))),
      fromPct_(view.Add("LabelFromSsSta", Design("0%"))),
      toPct_(view.Add("LabelToSSfin", Design("100%"))),
      curSpd_(view.Add("PanelCurSpd", Design("0.0 ", kSilver))),
      ave_(view.Add("PanelSSave", Design("0.0 ", kSilver))),
      maxSpd_(view.Add("PanelSSmaxSpd", Design("0.0 ", kSilver))) {}

void SsPanels::Apply(const FixGuard& g) {
  RallyData& s = g.State();
  if (s.SsPhase != kSsRunning) return;
  s.SsTime = s.GpsTime - s.SsStartTime;
  // A stage that runs across midnight: start 86390 and GpsTime 10 differ by -86380, which becomes
  // 20 s.
  if (s.SsTime < 0) s.SsTime += kSecondsPerDay;
  // SsTime is in seconds, so 12 km in 600 s gives 72 km/h. At time zero the average is 0, which
  // avoids dividing by zero.
  s.SsAve = s.SsTime > 0 ? s.SsTrip / (s.SsTime / 3600) : 0;
}

long long SsPanels::PercentDone(Extended ssTrip, Extended ssDist) {
  // Rounded as a whole number of percent: rounding the ratio to two decimals
  // first and truncating R x 100 cuts a binary fraction, and 0.53 shows 52 %.
  const Extended p = ssTrip / ssDist * 100 + 0.5L;
  // From 99.5 % on, and for an overshoot, the result is 100, so the percentage to go that Write
  // derives from it does not drop below zero.
  if (p >= 100) return 100;
  return TruncToInt(p);  // a ratio that is not a number shows 0
}

// For a stage with nothing driven yet, so the whole official distance is still to go. An SsDist of
// zero or less means there is none, and all four captions go blank.
void SsPanels::WriteArmedDistances(const RallyData& s) {
  if (s.SsDist > 0) {
    view_.SetCaption(dist_, KmText(s.SsDist));
    view_.SetCaption(toFin_, KmText(s.SsDist));
    view_.SetCaption(fromPct_, "0%");
    view_.SetCaption(toPct_, "100%");
  } else {
    view_.SetCaption(dist_, "");
    view_.SetCaption(toFin_, "");
    view_.SetCaption(fromPct_, "");
    view_.SetCaption(toPct_, "");
  }
}

// Leaves the start time and the current speed as they stand. The 0.0 matches what Write shows in
// phase 2 while SsTime is still zero.
void SsPanels::WriteStarted(const RallyData& s) {
  view_.SetCaption(fin_, "");
  view_.SetCaption(tm_, "0.0 ");
  WriteArmedDistances(s);
  view_.SetCaption(trip_, TenMetreText(s.SsTrip));
  view_.SetCaption(ave_, "");
  view_.SetCaption(maxSpd_, "");
}

void SsPanels::Write(const RallyData& s) {
  view_.SetCaption(curSpd_, SpeedText(s.GpsSpeed));
  switch (s.SsPhase) {
    case 0:
      // In phase 0 a time above zero is what tells a finished stage, whose results stay on show,
      // from no stage at all.
      if (s.SsTime > 0) {
        const ClockSplit f = SplitClock(s.SsFinTime);
        view_.SetCaption(sta_, StartText(s));
        // The finish is a whole number of tenths: no cap.
        view_.SetCaption(fin_,
                         Format("%.2d:%.2d:%.2d.%d", f.Hours, f.Minutes, f.Seconds, f.Tenths));
        view_.SetCaption(tm_, FinishedStageTimeText(s.SsTime));
        view_.SetCaption(dist_, s.SsDist > 0 ? KmText(s.SsDist) : std::string());
        view_.SetCaption(trip_, TenMetreText(s.SsTrip));
        view_.SetCaption(toFin_, "");
        view_.SetCaption(ave_, SpeedText(s.SsAve));
        view_.SetCaption(maxSpd_, SpeedText(s.SsMaxSpd));
      } else {
        for (ViewSet::Id id : {sta_, fin_, tm_, dist_, trip_, toFin_, ave_, maxSpd_}) {
          view_.SetCaption(id, "");
        }
      }
      view_.SetCaption(fromPct_, "");
      view_.SetCaption(toPct_, "");
      break;
    case 1: {
      view_.SetCaption(sta_, StartText(s));
      view_.SetCaption(fin_, "");
      // Whole seconds; a start after midnight counts down across it.
      Extended c = s.SsStartTime - std::trunc(s.GpsTime);
      // With a start at 300 (00:05:00) and GpsTime 86100.4, c is 300 - 86100 = -85800, which
      // becomes 600 and shows 10:00.0.
      if (c < 0) c += kSecondsPerDay;
      view_.SetCaption(tm_, CountdownText(c));
      WriteArmedDistances(s);
      view_.SetCaption(trip_, "0.00 ");
      view_.SetCaption(ave_, "");
      view_.SetCaption(maxSpd_, "");
      break;
    }
    case 2:
      view_.SetCaption(sta_, StartText(s));
      view_.SetCaption(fin_, "");
      view_.SetCaption(tm_, s.SsTime > 0 ? RunningStageTimeText(s.SsTime) : std::string("0.0 "));
      if (s.SsDist > 0) {
        // Uses the trip as its panel shows it, so the trip and the distance to go add up to the
        // official distance. The percentage below takes the uncut trip.
        const Extended toGo = s.SsDist - TenMetreValue(s.SsTrip);
        const long long done = PercentDone(s.SsTrip, s.SsDist);
        view_.SetCaption(dist_, KmText(s.SsDist));
        // Past the official distance this stays at 0.00 rather than turning negative.
        view_.SetCaption(toFin_, KmText(toGo < 0 ? 0 : toGo));
        view_.SetCaption(fromPct_, Format("%d%%", done));
        // Taken from the rounded figure, not rounded on its own, so the two always add up to 100:
        // 53 and 47.
        view_.SetCaption(toPct_, Format("%d%%", 100 - done));
      } else {
        view_.SetCaption(dist_, "");
        view_.SetCaption(toFin_, "");
        view_.SetCaption(fromPct_, "");
        view_.SetCaption(toPct_, "");
      }
      view_.SetCaption(trip_, TenMetreText(s.SsTrip));
      view_.SetCaption(ave_, SpeedText(s.SsAve));
      view_.SetCaption(maxSpd_, SpeedText(s.SsMaxSpd));
      break;
    default:
      break;
  }
}

bool StartArmedStage(const FixGuard& g, Recorder& rec, DirectionButtons& buttons, Timestamp now) {
  RallyData& s = g.State();
  // The phase test makes the start happen once: later ticks in the same minute find the stage
  // running and return false. A tick anywhere within the start minute will do.
  if (s.SsPhase != kSsArmed || s.GpsHour != s.SsStartHour || s.GpsMin != s.SsStartMin) return false;
  s.SsTrip = 0;
  s.MapTrip = 0;
  if (s.FiaRules) s.TcTrip = 0;
  if (s.CountDir != 1) {
    // Shown pressed, as the button's own group shows it; the "N" caption colour
    // is the click's business and stays.
    s.CountDir = 1;
    buttons.Down = 1;
  }
  s.SsStartLat = s.GpsLat;
  s.SsStartLon = s.GpsLon;
  rec.LogEvent("<<SS STA>>",
               Format("%.2d:%.2d:%.2d (%.1fm)", s.GpsHour, s.GpsMin, s.GpsSec, s.GpsAlt), "",
               "SS SAT", s.SsStartLat, s.SsStartLon);
  // Emptied before the sample, so that the start position opens a new path instead of following
  // the previous stage's points.
  s.PathCount = 0;
  rec.SampleSsPoint(g, now);
  // From here on Apply keeps the time, counted from SsStartTime and not from this tick: a start
  // noticed 2.3 s into the minute already shows 2.3 s.
  s.SsPhase = kSsRunning;
  return true;
}

}  // namespace ordax
