#include "engine/sentence_processor.h"

#include <cmath>

#include "engine/cos_latitude.h"
#include "engine/map_link.h"
#include "engine/nmea_line.h"
#include "engine/nmea_time.h"
#include "engine/tc_start.h"
#include "engine/text.h"

namespace ordax {

namespace {

// Event fraction: where the press P lies between the previous fix T0 and the
// current fix T1.
Extended EventFraction(Timestamp press, Timestamp t0, Timestamp t1) {
  if (press < t0) return 0;
  if (press < t1) {
    return (static_cast<Extended>(press) - t0) / (static_cast<Extended>(t1) - t0);
  }
  return 1;
}

// Stage times are kept to a tenth: v / 0.1 + 0.5, truncated, times 0.1, in doubles.
double RoundTenth(Extended v) {
  const double d = static_cast<double>(v);
  return std::trunc(d / 0.1 + 0.5) * 0.1;
}

// Adds the counted step in the count direction: up adds, down subtracts.
void AddCounted(Extended& meter, Extended step, Integer dir) {
  if (dir > 0) {
    meter += step;
  } else if (dir < 0) {
    meter -= step;
  }
}

// The widest values a receiver on the road gives; a field beyond them comes
// from a damaged line and counts as empty. A number of impossible size would
// otherwise run into every log line and file written from it.
constexpr Extended kMaxLatitude = 90;
constexpr Extended kMaxLongitude = 180;
constexpr Extended kMaxSpeedKmh = 2000;
constexpr Extended kMaxHeading = 360;
constexpr Extended kMaxAltitudeM = 100000;

// The signed degrees of a "ddmm.mmmm" or "dddmm.mmmm" field and its hemisphere
// (negated unless it is the one letter `positive`) into `deg`; false for a
// field that is empty, not a number, or beyond `limit` degrees either way.
bool FieldCoordinate(std::string_view field, std::string_view hemisphere, char positive,
                     Extended limit, Extended& deg) {
  Extended v = 0;
  if (!ReadDecimal(field, v)) return false;
  const Extended d = static_cast<Extended>(TruncToInt(v / 100));
  deg = (v - d * 100) / 60 + d;
  if (!(std::fabs(deg) <= limit)) return false;
  if (hemisphere.size() != 1 || hemisphere[0] != positive) deg = -deg;
  return true;
}

// The hemisphere and mode letters rarely change: comparing is cheaper than a
// copy on every fix.
void AssignIfChanged(std::string& to, std::string_view from) {
  if (to.size() == from.size()) {
    std::size_t k = 0;
    while (k < from.size() && to[k] == from[k]) ++k;
    if (k == from.size()) return;
  }
  to.assign(from);
}

std::string ClockText(const RallyData& s) {
  return Format("%.2d:%.2d:%.2d", s.GpsHour, s.GpsMin, s.GpsSec);
}

// The steps of one fix, in the order UpdateFix runs them. Each takes the
// counted step `S` in the count direction `dir` where it moves a meter.

Extended EventLat(const RallyData& s, Extended f) {
  return s.StepDLat * f + s.PrevFixLat;
}
Extended EventLon(const RallyData& s, Extended f) {
  return s.StepDLon * f + s.PrevFixLon;
}

// 1. Step between the two latest valid fixes.
void StepBetweenFixes(RallyData& s, Extended lat, Extended lon) {
  if (!s.FixValid) return;
  if (s.FixLat != 0 && s.FixLon != 0) {
    s.PrevFixLat = s.FixLat;
    s.PrevFixLon = s.FixLon;
    s.FixLat = lat;
    s.FixLon = lon;
  } else {
    s.FixLat = s.PrevFixLat = lat;
    s.FixLon = s.PrevFixLon = lon;
  }
  if (s.GpsSpeed > 0) {
    if (s.RecentPosIndex < 0 || s.RecentPosIndex >= RallyState::kRecentPosSize) {
      s.RecentPosIndex = 0;
    }
    s.RecentPos[static_cast<std::size_t>(s.RecentPosIndex)] = {lat, lon};
    s.RecentPosIndex = (s.RecentPosIndex + 1) % RallyState::kRecentPosSize;
    if (s.RecentPosCount < RallyState::kRecentPosSize) ++s.RecentPosCount;
  }
  s.StepDLat = s.FixLat - s.PrevFixLat;
  s.StepDLon = s.FixLon - s.PrevFixLon;
  const Extended fixLatR = s.FixLat / 180 * kPi;
  const Extended fixLonR = s.FixLon / 180 * kPi;
  const Extended prevLatR = s.PrevFixLat / 180 * kPi;
  const Extended prevLonR = s.PrevFixLon / 180 * kPi;
  const Extended x = CosLatitude(fixLatR) * (s.EarthRadius * (fixLonR - prevLonR));
  const Extended y = s.EarthRadius * (fixLatR - prevLatR);
  s.StepDist = std::sqrt(x * x + y * y) / 1000;
}

// 5. Mark: the meters before this step plus the part up to the press.
void PlaceMark(const FixGuard& g, Recorder& rec, Extended S) {
  RallyState& s = g.State();
  s.MarkRequest = false;
  const Extended f = EventFraction(s.MarkPressTime, s.PrevFixTime, s.FixTime);
  const Extended part = S * f;
  s.MarkLat = EventLat(s, f);
  s.MarkLon = EventLon(s, f);
  s.MarkSsTrip = s.SsTrip + part;
  s.MarkTcTrip = s.TcTrip + part;
  s.MarkMapTrip = s.MapTrip + part;
  rec.LogEvent("<<MARK>>",
               Format("MAP=%.3fkm SS=%.3fkm TC=%.3fkm (%.1fm)", s.MarkMapTrip / s.MapK,
                      s.MarkSsTrip, s.MarkTcTrip, s.GpsAlt),
               ClockText(s), "MARK", s.MarkLat, s.MarkLon);
  rec.AddMark(g, s.MarkLat, s.MarkLon);
}

// 6. Map leg, split at the map point.
void MapLeg(RallyData& s, Recorder& rec, Extended S, Integer dir) {
  if (s.MapRequest) {
    s.MapRequest = false;
    const Extended f = EventFraction(s.MapPressTime, s.PrevFixTime, s.FixTime);
    const Extended before = S * f;
    const Extended after = S * (1 - f);
    s.MapLat = EventLat(s, f);
    s.MapLon = EventLon(s, f);
    if (dir > 0) {
      s.MapTrip += before;
      s.MapTripStack = s.MapTrip;
      s.MapTrip = after;
    } else if (dir < 0) {
      s.MapTrip -= before;
      s.MapTripStack = s.MapTrip;
      s.MapTrip = -after;
    } else {
      s.MapTripStack = s.MapTrip;
      s.MapTrip = 0;
    }
    rec.LogEvent("<<MAP>>",
                 Format("%.3fkm(%.3fkm) TC=%.3fkm SS=%.3fkm (%.1fm)", s.MapTripStack / s.MapK,
                        s.MapTrgDist, s.TcTrip, s.SsTrip, s.GpsAlt),
                 ClockText(s), "MAP", s.MapLat, s.MapLon);
    s.MapTrgDist = 0;
  } else {
    AddCounted(s.MapTrip, S, dir);
  }
}

// 7. Trip meter; the part of the step after a reset press is not counted.
void TripMeter(RallyData& s, Extended S, Integer dir) {
  if (s.TripRequest) {
    s.TripRequest = false;
    const Extended f = EventFraction(s.TripPressTime, s.PrevFixTime, s.FixTime);
    AddCounted(s.Trip, S * f, dir);
    s.Trip2 = s.Trip1;
    s.Trip1 = s.Trip;
    s.Trip = 0;
  } else {
    AddCounted(s.Trip, S, dir);
  }
  if (s.Trip > kTripWrapKm) s.Trip -= kTripWrapKm;
}

// 8. Stage running: top speed and the path.
void CheckTopSpeed(RallyData& s) {
  if (s.GpsSpeed > s.SsMaxSpd) {
    s.SsMaxSpd = s.GpsSpeed;
    s.SsMaxSpdTrip = s.SsTrip;
    s.SsMaxSpdTime = s.GpsTime;
    s.SsMaxSpdLat = s.GpsLat;
    s.SsMaxSpdLon = s.GpsLon;
  }
}
void StageRunning(const FixGuard& g, Recorder& rec, Timestamp now) {
  RallyState& s = g.State();
  if (s.SsPhase == kSsRunning && !s.SsFinRequest) {
    CheckTopSpeed(s);
    rec.SampleSsPoint(g, now);
  }
}

// 9. Stage finish, placed between the two fixes. Under the "jrc" rules the
// rest of the step belongs to the next liaison, so S is not counted again.
void StageFinish(const FixGuard& g, Recorder& rec, Timestamp now, Extended& S, Integer dir) {
  RallyState& s = g.State();
  s.SsFinRequest = false;
  s.SsPhase = kSsLiaison;
  const Extended f = EventFraction(s.SsFinPressTime, s.PrevFixTime, s.FixTime);
  const Extended before = S * f;
  const Extended after = S * (1 - f);
  const Extended dt = static_cast<Extended>(s.FixTime) * 24 * 3600 -
                      static_cast<Extended>(s.PrevFixTime) * 24 * 3600;
  s.SsFinLat = EventLat(s, f);
  s.SsFinLon = EventLon(s, f);

  const Extended x = (1 - f) * dt;
  Extended t = s.GpsTime >= x ? s.GpsTime - x : s.GpsTime + kSecondsPerDay - x;
  if (t < s.SsStartTime) t += kSecondsPerDay;
  s.SsTime = RoundTenth(t - s.SsStartTime);
  s.SsFinTime = RoundTenth(s.SsStartTime + s.SsTime);
  if (s.SsFinTime > kSecondsPerDay) s.SsFinTime -= kSecondsPerDay;

  if (!s.FiaRules) {
    // The next liaison starts at the next whole minute after the finish.
    S = 0;
    SetTcStart(g, NextWholeMinute(s.SsFinTime));
  } else if (s.SsDist > 0) {
    s.TcTrip = s.SsDist;
  }

  if (dir > 0) {
    s.SsTrip += before;
    if (!s.FiaRules) s.TcTrip = after;
  } else if (dir < 0) {
    s.SsTrip -= before;
    if (!s.FiaRules) s.TcTrip = -after;
  } else if (!s.FiaRules) {
    s.TcTrip = 0;
  }
  if (s.SsTime > 0) s.SsAve = s.SsTrip / (s.SsTime / 3600);
  CheckTopSpeed(s);
  rec.AppendSsFinishPoint(g, now);
  rec.LogEvent("", "", "", Format("%.1fkm/h %.3fkm", s.SsMaxSpd, s.SsMaxSpdTrip), s.SsMaxSpdLat,
               s.SsMaxSpdLon);

  const Extended fin = s.SsFinTime;
  const long long finHour = TruncToInt(fin / 3600);
  const long long finMin = TruncToInt((fin - static_cast<Extended>(finHour) * 3600) / 60);
  const long long finSec = TruncToInt(fin - static_cast<Extended>(TruncToInt(fin / 60)) * 60);
  const long long finTenth = RoundHalfEven((fin - static_cast<Extended>(TruncToInt(fin))) * 10);
  const long long stMin = TruncToInt(s.SsTime / 60);
  const long long stSec = TruncToInt(s.SsTime - static_cast<Extended>(stMin) * 60);
  const long long stTenth =
      RoundHalfEven((s.SsTime - static_cast<Extended>(TruncToInt(s.SsTime))) * 10);
  rec.LogEvent("<<SS FIN>>",
               Format("%.2d:%.2d:%.2d.%d %d:%.2d.%d", finHour, finMin, finSec, finTenth, stMin,
                      stSec, stTenth),
               Format("%.3fkm AVE=%.1fkm/h MAX=%.1fkm/h(%.3fkm) (%.1fm)", s.SsTrip, s.SsAve,
                      s.SsMaxSpd, s.SsMaxSpdTrip, s.GpsAlt),
               "SS FIN", s.SsFinLat, s.SsFinLon);
  s.PathKind = "SS";
  s.PathSaveRequest = true;
  if (!s.FiaRules) {
    rec.LogEvent("<<TC>>",
                 Format("%.2d:%.2d + %.2d:%.2d = %.2d:%.2d", s.TcStartHour, s.TcStartMin,
                        s.TcTimeHour, s.TcTimeMin, s.TcDueHour, s.TcDueMin),
                 Format("%.2fkm (%.1fkm/h)", s.TcDist, s.TcTrgAve), "", 0, 0);
  }
}

// 10. Stage and TC trips by the phase after the finish.
void StageAndTcTrips(RallyData& s, Extended S, Integer dir) {
  if (s.SsPhase == kSsLiaison) {
    AddCounted(s.TcTrip, S, dir);
  } else if (s.SsPhase == kSsRunning) {
    AddCounted(s.SsTrip, S, dir);
    if (s.FiaRules) AddCounted(s.TcTrip, S, dir);
  }
}

// 12. Recce finish, with the fraction cut to tenths.
void ReccFinish(RallyData& s, Recorder& rec, Extended S, Integer dir) {
  s.ReccFinRequest = false;
  s.ReccOn = kReccOff;
  Extended f = EventFraction(s.ReccFinPressTime, s.PrevFixTime, s.FixTime);
  if (s.ReccFinPressTime >= s.PrevFixTime && s.ReccFinPressTime < s.FixTime) {
    f = static_cast<Extended>(TruncToInt(f * 10)) / 10;
  }
  AddCounted(s.ReccTrip, S * f, dir);
  rec.LogEvent("<<REC FIN>>", ClockText(s), Format("%.3fkm (%.1fm)", s.ReccTrip, s.GpsAlt),
               "RECC FIN", EventLat(s, f), EventLon(s, f));
  s.PathKind = "RECC";
  s.PathSaveRequest = true;
}

}  // namespace

SentenceProcessor::SentenceProcessor(RallyState& state, Clock& clock, Recorder& recorder,
                                     std::string mapBaseUrl)
    : s_(state), clock_(clock), rec_(recorder), mapBaseUrl_(std::move(mapBaseUrl)) {}

void SentenceProcessor::ProcessSentence(std::string_view line) {
  // Most lines are of other sentences: they cost only this look.
  const FixSentence kind = FixSentenceOf(line);
  if (kind != FixSentence::None) ProcessFixSentence(kind, line);
}

void SentenceProcessor::ProcessFixSentence(FixSentence kind, std::string_view line) {
  const std::string_view sentence = WithoutTrailingBlanks(line);
  const FieldSplit f(sentence);
  // Serial lines in a car flip bits, and one wrong digit of a position adds
  // thousands of kilometres to every meter.
  if (!SentenceReads(sentence, f)) return;
  if (kind == FixSentence::Rmc) {
    ProcessRmc(sentence, f);
  } else {
    ProcessGga(sentence, f);
  }
}

// $GPRMC,hhmmss.sss,A,ddmm.mmmm,N,dddmm.mmmm,E,knots,course,ddmmyy,var,E,mode*hh
//   0    1          2 3         4 5          6 7     8      9      10  11 12
// Any GNSS talker in place of GP.
void SentenceProcessor::ProcessRmc(std::string_view line, const FieldSplit& f) {
  if (f.Count() < 12) return;
  if (rmcEpoch_.IsCopy(line, f[1])) return;

  const FixGuard guard(s_);

  // Time of day, UTC to local within the day, at the offset in force at the
  // receiver's date and time; the date always comes from the PC.
  zone_.Follow(guard, f[1], f[9], f[2] == "A", clock_);
  const NmeaLocalTime local = ReadNmeaLocalTime(f[1], s_.TimeZoneBias);
  // The day track takes the first sentence of each second.
  const bool newSecond =
      local.Hour != s_.GpsHour || local.Min != s_.GpsMin || local.Sec != s_.GpsSec;
  s_.GpsHour = local.Hour;
  s_.GpsMin = local.Min;
  s_.GpsSec = local.Sec;
  s_.GpsSecFrac = static_cast<Extended>(local.Millis) / 1000;
  s_.GpsTime = static_cast<Extended>(s_.GpsHour) * 3600 + static_cast<Extended>(s_.GpsMin) * 60 +
               s_.GpsSec + s_.GpsSecFrac;

  if (s_.ClockSetRequest) {
    s_.ClockSetRequest = false;
    LocalDateTime dt = DecodeDateTime(clock_.Now());
    dt.Hour = s_.GpsHour;
    dt.Minute = s_.GpsMin;
    dt.Second = s_.GpsSec;
    dt.Millisecond = static_cast<int>(TruncToInt(s_.GpsSecFrac * 1000));
    clock_.SetLocalTime(dt);
  }
  const Timestamp now = clock_.Now();

  // A position is both coordinates or none: one that is empty, not a number or
  // off the globe leaves the position and its hemispheres as they were, and a
  // fix without a position is no valid fix, so that it makes no step and is
  // recorded nowhere. One damaged line would otherwise step to the equator or
  // Greenwich and back, thousands of kilometres on every meter.
  Extended lat = 0;
  Extended lon = 0;
  const bool placed = FieldCoordinate(f[3], f[4], 'N', kMaxLatitude, lat) &&
                      FieldCoordinate(f[5], f[6], 'E', kMaxLongitude, lon);
  if (placed) {
    s_.GpsLat = lat;
    s_.GpsLon = lon;
    AssignIfChanged(s_.GpsNs, f[4]);
    AssignIfChanged(s_.GpsEw, f[6]);
  }
  s_.FixValid = placed && f[2] == "A";

  KeepCurPos(now);

  s_.GpsSpeed = ReadNumber(f[7]) * kKmhPerKnot;
  if (s_.GpsSpeed < kStandstillKmh || s_.GpsSpeed > kMaxSpeedKmh) s_.GpsSpeed = 0;
  s_.GpsHeading = ReadNumber(f[8]);
  if (!(s_.GpsHeading >= 0 && s_.GpsHeading <= kMaxHeading)) s_.GpsHeading = 0;
  const std::string_view mode = f.Count() > 12 ? f[12] : f[11];
  AssignIfChanged(s_.GpsMode, mode.substr(0, 1));

  s_.StepDist = 0;
  if (s_.FirstFix) {
    // The first sentence only sets up the geometry: no distance, no event. Only
    // a valid fix sets up the fix position: the position of a "V" is an old one
    // the receiver remembers, and the first valid fix would step from it.
    s_.FirstFix = false;
    s_.FixTime = s_.PrevFixTime = now;
    if (s_.FixValid) {
      s_.FixLat = s_.PrevFixLat = lat;
      s_.FixLon = s_.PrevFixLon = lon;
    }
    return;
  }
  s_.PrevFixTime = s_.FixTime;
  s_.FixTime = now;
  UpdateFix(guard, s_.GpsLat, s_.GpsLon, now);
  if (newSecond) rec_.SampleDayTrack(guard, now);
  s_.NewFix = true;
}

void SentenceProcessor::KeepCurPos(Timestamp now) {
  RallyData::CurPosSource& pos = s_.CurPos;
  if (!pos.Set) {
    pos.Set = true;
    pos.Base = mapBaseUrl_;
  }
  pos.Lat = s_.GpsLat;
  pos.Lon = s_.GpsLon;
  pos.Hour = s_.GpsHour;
  pos.Min = s_.GpsMin;
  pos.Sec = s_.GpsSec;
  pos.Now = now;
}

void SentenceProcessor::UpdateFix(const FixGuard& g, Extended lat, Extended lon, Timestamp now) {
  RallyState& s = s_;

  // 1. Step between the two latest valid fixes.
  StepBetweenFixes(s, lat, lon);

  // 2. Simulation makes the meters run without moving.
  if (s.CheckBoxTest) s.StepDist = kSimulatedStepKm;

  // 3. The totalisers count every step, in every direction.
  s.TotalTrip1 += s.StepDist;
  s.TotalTrip2 += s.StepDist;

  // 4. The counted step.
  const Integer dir = s.CountDir > 0 ? 1 : (s.CountDir < 0 ? -1 : 0);
  Extended S = dir != 0 ? s.StepDist : 0;

  // The regularity zone's distance, in road-book km, takes the whole counted
  // step whatever the stage does with it below.
  if (s.RegPhase == kRegRunning) AddCounted(s.RegTrip, S / s.MapK, dir);

  if (s.MarkRequest) PlaceMark(g, rec_, S);
  MapLeg(s, rec_, S, dir);
  TripMeter(s, S, dir);
  StageRunning(g, rec_, now);
  if (s.SsFinRequest) StageFinish(g, rec_, now, S, dir);
  StageAndTcTrips(s, S, dir);

  // 11. Recce path, before this step is added to the recce trip.
  if (s.ReccOn == kReccRunning) rec_.SampleReccPoint(g, now);

  // 12. Recce finish.
  if (s.ReccFinRequest) ReccFinish(s, rec_, S, dir);

  // 13. Recce trip.
  if (s.ReccOn == kReccRunning) AddCounted(s.ReccTrip, S, dir);
}

// $GPGGA,hhmmss.sss,ddmm.mmmm,N,dddmm.mmmm,E,q,sats,hdop,alt,M,geoid,M,age,ref*hh
//   0    1          2         3 4          5 6 7    8    9   10 11   12 13  14
// Any GNSS talker in place of GP.
void SentenceProcessor::ProcessGga(std::string_view line, const FieldSplit& f) {
  if (f.Count() < 14) return;
  if (ggaEpoch_.IsCopy(line, f[1])) return;
  const FixGuard guard(s_);
  long long n = 0;
  if (!ReadInteger(f[7], n) || n > 2147483647LL) n = 6;
  if (n > 4) s_.GpsSats = static_cast<Integer>(n);
  if (!f[9].empty()) {
    const Extended alt = ReadNumber(f[9]);
    if (std::fabs(alt) <= kMaxAltitudeM) {
      s_.GpsAlt = alt;
      s_.GpsAltNew = true;
    }
  }
}

}  // namespace ordax
