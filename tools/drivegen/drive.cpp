/*
 * Simulates a car on a fixed route and reports it as a series of GPS fixes with RMC and GGA
 * sentences. The constructor lays the road as one point a metre and turns the driving plan into
 * phases of constant acceleration, from which it then finds the stage finish and the stretch
 * without a fix. Next turns the fix index into a time, the time into a distance and speed, and the
 * distance into a position. Random values depend only on the seed and a key, not on earlier calls,
 * so a drive can be repeated exactly.
 */
#include "drivegen/drive.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/types.h"

namespace ordax {

namespace {

constexpr double kPiD = 3.14159265358979323846;
// The trip engine measures with this radius; building the road with it makes the
// measured stage length match the road length.
constexpr double kEarthRadiusM = 6367444.5;
constexpr double kStartLat = 35.3;
constexpr double kStartLon = 137.1;
// Degrees clockwise from north: the road integration takes the cosine as north and the sine as
// east.
constexpr double kStartHeading = 60;
constexpr double kAccel = 2.5;  // m/s^2
constexpr double kBrake = 3.0;  // m/s^2
// Must equal the plan's driving before WaitUntil (1500 + 1900) and the road's first seven pieces;
// otherwise the stage would start away from its place on the road.
constexpr double kStageStartRouteM = 3400;
constexpr double kLossFromStageM = 2600;
constexpr double kLossToStageM = 2800;

// Converts to metres per second, the unit of the phases: 90 km/h gives 25.
double Kmh(double kmh) {
  return kmh / 3.6;
}

// What the car does, in order. Drive segments carry their speed limit and the
// speed at their end (0 to stop).
struct Segment {
  enum class Kind { Stand, Drive, WaitUntil } kind;
  double value;  // seconds for Stand and WaitUntil, metres for Drive
  double vmaxKmh = 0;
  double vendKmh = 0;
};

// The Drive lengths add up to 12500 m, as do the pieces of kRoad. Change both together: RoadAt
// holds a car that drives past the last road point at that point.
const Segment kPlan[] = {
    {Segment::Kind::Stand, 40},
    {Segment::Kind::Drive, 1500, 50, 0},
    {Segment::Kind::Stand, 20},
    {Segment::Kind::Drive, 1900, 60, 0},
    {Segment::Kind::WaitUntil, Drive::kStageStartOffset},
    // The special stage, 5600 m.
    {Segment::Kind::Drive, 1200, 100, 60},
    {Segment::Kind::Drive, 800, 60, 60},
    {Segment::Kind::Drive, 1500, 110, 110},
    {Segment::Kind::Drive, 1100, 80, 50},
    {Segment::Kind::Drive, 1000, 120, 100},
    // Flying finish, then the stop control.
    {Segment::Kind::Drive, 250, 100, 0},
    {Segment::Kind::Stand, 60},
    {Segment::Kind::Drive, 1600, 50, 0},
    {Segment::Kind::Stand, 15},
    {Segment::Kind::Drive, 1650, 60, 0},
    {Segment::Kind::Stand, 30},
};

// The road: straights and constant-radius arcs, metres and degrees of turn
// (positive to the right).
struct RoadPiece {
  double length;
  double turnDeg;
};

// Lengths must be whole metres, because the constructor steps through them as integers. A piece of
// {30, 90} turns 3 degrees a metre, a radius of about 19 m.
const RoadPiece kRoad[] = {
    // Liaison 1, 3400 m; the junction stop is at 1500 m.
    {700, 0},
    {150, -40},
    {650, 0},
    {30, 90},
    {900, 0},
    {250, 30},
    {720, 0},
    // The stage, 5600 m; the straight from 2000 m to 3500 m holds the fix loss.
    {1200, 0},
    {300, -70},
    {500, 0},
    {1500, 0},
    {400, 80},
    {700, 0},
    {300, -25},
    {700, 0},
    // Stop control and liaison 2, 3500 m.
    {250, 0},
    {40, 90},
    {1560, 0},
    {40, -90},
    {800, 0},
    {300, 45},
    {510, 0},
};

// Stateless mixing, so any value can be drawn for any instant.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// Gives a value from 0 up to but not including 1: the top 53 bits, as many as a double holds
// exactly, scaled by 2^-53. The key is mixed first so that neighbouring keys do not give related
// values.
double Unit(uint64_t seed, uint64_t key) {
  return static_cast<double>(Mix(seed * 0x100000001B3ULL ^ Mix(key)) >> 11) * 0x1.0p-53;
}

// Pads with zeros on the left and never cuts: 7 at width 2 gives "07", 123 stays "123". Meant for
// values of zero or more, since the padding would precede a minus sign.
void AppendInt(std::string& out, long long v, int width) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  for (int k = static_cast<int>(res.ptr - buf); k < width; ++k) out.push_back('0');
  out.append(buf, res.ptr);
}

// Fixed decimals with "." whatever the locale of the program using the library.
void AppendFixed(std::string& out, double v, int decimals) {
  char buf[48];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  out.append(buf, res.ptr);
}

// ddmm.mmmm (latitude, degWidth 2) or dddmm.mmmm (longitude, degWidth 3).
void AppendCoordinate(std::string& out, double deg, int degWidth) {
  // Rounding once, before the split, lets a carry reach the degrees: 35.99999999 becomes 21600000
  // units and prints 3600.0000, never 60 minutes. The sign is dropped here; the caller writes the
  // hemisphere letter.
  const long long units = std::llround(std::fabs(deg) * 60 * 10000);  // 1e-4 minutes
  AppendInt(out, units / 600000, degWidth);
  AppendInt(out, units % 600000 / 10000, 2);
  out.push_back('.');
  AppendInt(out, units % 10000, 4);
}

void AppendTime(std::string& out, int64_t msOfDay) {
  AppendInt(out, msOfDay / 3600000, 2);
  AppendInt(out, msOfDay / 60000 % 60, 2);
  AppendInt(out, msOfDay / 1000 % 60, 2);
  out.push_back('.');
  AppendInt(out, msOfDay % 1000, 3);
}

// Call it last: the checksum covers what stands between "$" and "*", so later additions would not
// be counted. No line ending is added.
void Finish(std::string& sentence) {
  const std::string sum = NmeaChecksum(std::string_view(sentence).substr(1));
  sentence.push_back('*');
  sentence += sum;
}

}  // namespace

std::string NmeaChecksum(std::string_view body) {
  unsigned char x = 0;
  for (char c : body) x ^= static_cast<unsigned char>(c);
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[x >> 4], kHex[x & 15]};
}

// Rejects bad options with invalid_argument before building anything; a plan that cannot be driven
// throws logic_error. The steps depend on their order, since the offsets at the end are searched
// for in the finished phases.
Drive::Drive(const DriveOptions& options) : opt_(options) {
  const DriveOptions& o = opt_;
  if (o.rateHz != 1 && o.rateHz != 5) throw std::invalid_argument("rate must be 1 or 5 Hz");
  if (o.year < 1970 || o.year > 2099 || o.month < 1 || o.month > 12 || o.day < 1 ||
      o.day > DaysInMonth(o.year, o.month)) {
    throw std::invalid_argument("no such date");
  }
  if (o.startHour < 0 || o.startHour > 23 || o.startMin < 0 || o.startMin > 59 || o.startSec < 0 ||
      o.startSec > 59) {
    throw std::invalid_argument("no such time of day");
  }
  startDay_ = static_cast<int32_t>(DaysFromCivil(o.year, o.month, o.day));
  startMs_ = ((o.startHour * 60LL + o.startMin) * 60 + o.startSec) * 1000;
  stepMs_ = 1000 / o.rateHz;

  // The road, one point a metre, integrated with the local meridian scale so a
  // flat-earth step between two fixes measures the road length.
  double lat = kStartLat;
  double lon = kStartLon;
  double heading = kStartHeading;
  road_.push_back({lat, lon, heading});
  for (const RoadPiece& piece : kRoad) {
    const int metres = static_cast<int>(piece.length);
    const double turnPerMetre = piece.turnDeg / piece.length;
    for (int i = 0; i < metres; ++i) {
      // The heading at the middle of the step is the direction of the chord across that metre of
      // arc; using the heading at its start would push each curve outwards.
      const double mid = (heading + turnPerMetre / 2) * kPiD / 180;
      const double north = std::cos(mid);
      const double east = std::sin(mid);
      const double latMid = (lat + north / kEarthRadiusM * 90 / kPiD) * kPiD / 180;
      lat += north / kEarthRadiusM * 180 / kPiD;
      lon += east / (kEarthRadiusM * std::cos(latMid)) * 180 / kPiD;
      heading += turnPerMetre;
      road_.push_back({lat, lon, heading});
    }
  }

  // The motion: constant-acceleration phases.
  double t = 0;
  double s = 0;
  double v = 0;
  // Stores the state at the start of the phase, then advances t, s and v to its end. A phase
  // without duration is dropped.
  auto addPhase = [&](double duration, double a) {
    if (duration <= 0) return;
    phases_.push_back({t, duration, s, v, a});
    s += v * duration + a * duration * duration / 2;
    v += a * duration;
    if (v < 1e-9) v = 0;
    t += duration;
  };
  auto stand = [&](double duration) {
    if (duration <= 0) return;
    stands_.push_back({t, t + duration});
    addPhase(duration, 0);
  };
  for (const Segment& seg : kPlan) {
    switch (seg.kind) {
      case Segment::Kind::Stand:
        stand(seg.value);
        break;
      case Segment::Kind::WaitUntil:
        if (seg.value < t) throw std::logic_error("drive plan: late for the stage start");
        stand(seg.value - t);
        break;
      case Segment::Kind::Drive: {
        const double d = seg.value;
        const double vmax = Kmh(seg.vmaxKmh);
        const double vend = Kmh(seg.vendKmh);
        const double v0 = v;
        // Highest speed that still brakes to vend within the segment.
        const double reach =
            std::sqrt((2 * kAccel * kBrake * d + kBrake * v0 * v0 + kAccel * vend * vend) /
                      (kAccel + kBrake));
        // At the peak reach, d = (reach^2 - v0^2) / (2 kAccel) + (reach^2 - vend^2) / (2 kBrake).
        // The first segment, 1500 m from rest to rest, could reach about 64 m/s, so its limit of
        // 50 km/h (13.9 m/s) decides.
        const double vp = std::min(vmax, reach);
        // The car may enter faster than this segment allows: coming in at 110 km/h with a limit of
        // 80, it first brakes for about 2.8 s over 73 m.
        const double a1 = vp >= v0 ? kAccel : -kBrake;
        const double a3 = vend <= vp ? -kBrake : kAccel;
        const double t1 = (vp - v0) / a1;
        const double t3 = (vend - vp) / a3;
        const double d1 = (vp * vp - v0 * v0) / (2 * a1);
        const double d3 = (vend * vend - vp * vp) / (2 * a3);
        const double cruise = d - d1 - d3;
        if (cruise < -1e-6) throw std::logic_error("drive plan: segment too short");
        const double target = s + d;
        addPhase(t1, a1);
        if (vp > 0) addPhase(std::max(0.0, cruise) / vp, 0);
        addPhase(t3, a3);
        s = target;  // no rounding drift between segments
        v = vend;
        break;
      }
    }
  }
  // End on a whole second.
  stand(std::ceil(t) - t);
  duration_ = t;

  // These need the complete phases_ and duration_. The loss runs from route metre 6000 to 6200,
  // driven at a steady 110 km/h, so it lasts about 6.5 s.
  stageFinishOffset_ = TimeAtDistance(kStageStartRouteM + kStageLengthKm * 1000);
  lossStartOffset_ = TimeAtDistance(kStageStartRouteM + kLossFromStageM);
  lossEndOffset_ = TimeAtDistance(kStageStartRouteM + kLossToStageM);

  for (int i = 0; i < 4; ++i) {
    noisePhase_[i] = 2 * kPiD * Unit(o.seed, 100 + i);
    noisePeriod_[i] = 70 + 90 * Unit(o.seed, 200 + i);
  }
}

double Drive::RouteLengthKm() const {
  return static_cast<double>(road_.size() - 1) / 1000;
}

// Wraps at midnight: a start at 23:59:50 with an offset of 20 gives 10.
double Drive::UtcOf(double offset) const {
  const double x = std::fmod(static_cast<double>(startMs_) / 1000 + offset, double{kSecondsPerDay});
  return x;
}

// Resetting the index is enough, because Next derives the rest from the index, the seed and data
// fixed at construction.
void Drive::Rewind() {
  index_ = 0;
}

void Drive::MotionAt(double t, double& s, double& v) const {
  // Finds the first phase that starts after t; the one before it holds t, and a boundary belongs
  // to the later phase. Two seconds into the first drive, at t = 42, s is 5 m and v is 5 m/s.
  auto it = std::upper_bound(phases_.begin(), phases_.end(), t,
                             [](double x, const Phase& p) { return x < p.t0; });
  if (it == phases_.begin()) {
    s = 0;
    v = 0;
    return;
  }
  const Phase& p = *(it - 1);
  const double tau = std::min(t - p.t0, p.duration);
  s = p.s0 + p.v0 * tau + p.a * tau * tau / 2;
  v = std::max(0.0, p.v0 + p.a * tau);
}

// Returns the earliest time the car is at the target, so a place where it stops gives the arrival,
// not the departure. A target beyond the route gives the end of the drive.
double Drive::TimeAtDistance(double target) const {
  for (const Phase& p : phases_) {
    const double end = p.s0 + p.v0 * p.duration + p.a * p.duration * p.duration / 2;
    if (target > end + 1e-9) continue;
    const double ds = target - p.s0;
    if (ds <= 0) return p.t0;
    if (std::fabs(p.a) < 1e-12) return p.t0 + ds / p.v0;
    // Solves v0 * x + a * x^2 / 2 = ds for the first crossing, also while braking. The max keeps
    // rounding near a stop from giving the root a negative argument.
    return p.t0 + (-p.v0 + std::sqrt(std::max(0.0, p.v0 * p.v0 + 2 * p.a * ds))) / p.a;
  }
  return duration_;
}

Drive::RoadPoint Drive::RoadAt(double s) const {
  const double maxS = static_cast<double>(road_.size() - 1);
  s = std::clamp(s, 0.0, maxS);
  // Capped one short of the last point so that i + 1 exists: at 12500 m, i is 12499 and f is 1.
  const auto i = static_cast<std::size_t>(std::min(std::floor(s), maxS - 1));
  const double f = s - static_cast<double>(i);
  const RoadPoint& a = road_[i];
  const RoadPoint& b = road_[i + 1];
  return {a.lat + (b.lat - a.lat) * f, a.lon + (b.lon - a.lon) * f,
          a.heading + (b.heading - a.heading) * f};
}

// A slow drift of up to about a metre, zero at both ends of each stand so the
// car leaves exactly where it stopped.
void Drive::NoiseAt(double t, double& north, double& east) const {
  north = east = 0;
  for (const auto& [from, to] : stands_) {
    if (t < from || t >= to) continue;
    const double w = std::sin(kPiD * (t - from) / (to - from));
    auto wave = [&](int i) { return std::sin(2 * kPiD * t / noisePeriod_[i] + noisePhase_[i]); };
    // The wave weights add up to 1 and w is at most 1, so each axis stays within 0.8 m.
    north = 0.8 * w * (0.6 * wave(0) + 0.4 * wave(1));
    east = 0.8 * w * (0.6 * wave(2) + 0.4 * wave(3));
    return;
  }
}

// Returns false after the last fix and leaves out untouched. A fix exactly at the end of the drive
// is still delivered.
bool Drive::Next(DriveFix& out) {
  const int64_t elapsedMs = index_ * stepMs_;
  if (static_cast<double>(elapsedMs) > duration_ * 1000 + 1e-6) return false;
  ++index_;

  const double t = static_cast<double>(elapsedMs) / 1000;
  double s = 0;
  double v = 0;
  MotionAt(t, s, v);
  const RoadPoint road = RoadAt(s);
  double north = 0;
  double east = 0;
  NoiseAt(t, north, east);
  const double lat = road.lat + north / kEarthRadiusM * 180 / kPiD;
  const double lon =
      road.lon + east / (kEarthRadiusM * std::cos(road.lat * kPiD / 180)) * 180 / kPiD;
  double course = std::fmod(road.heading, 360.0);
  if (course < 0) course += 360;

  const int64_t ms = startMs_ + elapsedMs;
  const int64_t msOfDay = ms % kMsPerDay;
  int y = 0, m = 0, d = 0;
  CivilFromDays(startDay_ + static_cast<int32_t>(ms / kMsPerDay), y, m, d);

  out.utcSecondsOfDay = static_cast<double>(msOfDay) / 1000;
  out.elapsed = t;
  // Only the sentences go blank during the loss; the numeric fields of out keep the simulated
  // position and speed.
  out.valid = !(t >= lossStartOffset_ && t < lossEndOffset_);
  out.lat = lat;
  out.lon = lon;
  out.speedKmh = v * 3.6;
  out.course = course;
  out.routeKm = s / 1000;

  // A standing receiver still reports a few hundredths of a knot.
  const uint64_t key = static_cast<uint64_t>(elapsedMs);
  double knots = v * 3.6 / static_cast<double>(kKmhPerKnot);
  if (v == 0) knots = 0.02 + 0.2 * Unit(opt_.seed, key);
  const uint64_t slot = static_cast<uint64_t>(elapsedMs / 30000);
  // Satellite count (7 to 11) and hdop (0.8 to 1.3) hold for 30 s at a time. The upper half of the
  // key keeps the two draws apart.
  const int sats = 7 + static_cast<int>(Unit(opt_.seed, 0x5A75ULL << 32 | slot) * 5);
  const double hdop = 0.8 + 0.1 * std::floor(Unit(opt_.seed, 0x4D0FULL << 32 | slot) * 6);
  const double alt = 320 + 45 * std::sin(s / 1100) + 12 * std::sin(s / 260);

  std::string& r = out.rmc;
  r.clear();
  r += "$GPRMC,";
  AppendTime(r, msOfDay);
  if (out.valid) {
    r += ",A,";
    AppendCoordinate(r, lat, 2);
    r += ",N,";
    AppendCoordinate(r, lon, 3);
    r += ",E,";
    AppendFixed(r, knots, 2);
    r += ',';
    // Taking the remainder after rounding makes 359.996 print as 0.00 instead of 360.00.
    AppendFixed(r, static_cast<double>(std::llround(course * 100) % 36000) / 100, 2);
    r += ',';
  } else {
    // Leaves the fields from latitude to course empty but keeps their commas, so the date stays in
    // its usual field.
    r += ",V,,,,,,,";
  }
  AppendInt(r, d, 2);
  AppendInt(r, m, 2);
  AppendInt(r, y % 100, 2);
  r += out.valid ? ",,,A" : ",,,N";
  Finish(r);

  std::string& g = out.gga;
  g.clear();
  g += "$GPGGA,";
  AppendTime(g, msOfDay);
  if (out.valid) {
    g += ',';
    AppendCoordinate(g, lat, 2);
    g += ",N,";
    AppendCoordinate(g, lon, 3);
    g += ",E,1,";
    AppendInt(g, sats, 2);
    g += ',';
    AppendFixed(g, hdop, 1);
    g += ',';
    AppendFixed(g, alt, 1);
    g += ",M,38.3,M,,";
  } else {
    g += ",,,,,0,00,,,M,,M,,";
  }
  Finish(g);
  return true;
}

}  // namespace ordax
