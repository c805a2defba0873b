#pragma once

#include <cfloat>
#include <limits>

#include "display/map_draw_list.h"
#include "display/map_snapshot.h"
#include "engine/types.h"

namespace ordax {

// The stage map's projection for one drawing: a box W pixels wide shows
// StageMapScale metres from the centre to either side, the same number of
// pixels per metre up and down, centred on the car at (W div 2, W div 2) also
// in a box that is not square. Heading-up turns every projected position about
// the centre so that the course points up.
//
// The windows compare the positions as they are, in extended precision, so a
// position exactly on an edge is inside. The pixel arithmetic runs in double
// from the extended difference to the centre: a pixel comes out different only
// for an offset within a billionth of a pixel of a whole or a half, and it
// keeps the projection of a 36000-entry reference path well inside a tick.
struct MapGeometry {
  int Width = 0;
  int Height = 0;
  int Cx = 0, Cy = 0;           // the centre pixel
  int Hx = 0, Hy = 0;           // half extents in pixels
  Extended Lat0 = 0, Lon0 = 0;  // the centre position
  Extended DLat = 0, DLon = 0;  // half extents of the near window in degrees
  Extended Heading = 0;         // GpsHeading, degrees
  bool HeadUp = false;
  // cos and sin of the heading-up rotation angle, 360 - GpsHeading degrees.
  double CosT = 1, SinT = 0;

  // Projected coordinates are kept within this many pixels of zero, so that a
  // wild position still gives a line the painter can clip.
  static constexpr int kPixelLimit = 1 << 20;
  // Wider boxes are drawn as this wide.
  static constexpr int kMaxBoxSize = 1 << 15;

  // The centre is the newest track position, or (GpsLat, GpsLon) while the
  // track is empty; the longitude scale always comes from GpsLat.
  static MapGeometry Make(int width, int height, const MapSnapshot& s, bool headUp);

  // Both windows test unrotated positions, bounds included; the far one is
  // twice the near one each way.
  bool InNear(Extended lat, Extended lon) const {
    return near_.LatLo <= lat && lat <= near_.LatHi && near_.LonLo <= lon && lon <= near_.LonHi;
  }
  bool InFar(Extended lat, Extended lon) const {
    return far_.LatLo <= lat && lat <= far_.LatHi && far_.LonLo <= lon && lon <= far_.LonHi;
  }
  // False only when no position of the rectangle from (latLo, lonLo) to
  // (latHi, lonHi) can be InFar.
  bool FarMeets(Extended latLo, Extended latHi, Extended lonLo, Extended lonHi) const {
    return !(latHi < far_.LatLo || far_.LatHi < latLo || lonHi < far_.LonLo || far_.LonHi < lonLo);
  }

  // The pixel of a position, north up; offsets are cut toward zero.
  MapPoint Project(Extended lat, Extended lon) const { return PixelOf(OffsetOf(lat, lon)); }

  // A position's difference to the centre in degrees, as the pixel arithmetic
  // takes it.
  struct Offset {
    double Lon = 0;
    double Lat = 0;
    friend bool operator==(const Offset&, const Offset&) = default;
  };
  Offset OffsetOf(Extended lat, Extended lon) const {
    return {ToDouble(lon - Lon0), ToDouble(lat - Lat0)};
  }

  // The far window test and the projection on double pairs (a position as the
  // nearest double and the rest, see ReferencePath), with the results of
  // InFar and Project, for use only when PairsUsable(): every position of the
  // far window then lies within a factor of two of the centre, on its side of
  // zero, so its difference to the centre is exact in extended, and in doubles
  // as the difference of the nearest doubles plus that of the rests; both
  // round to the same double.
  bool PairsUsable() const { return pairs_.Usable; }
  bool InFarPair(double latHi, double latLo, double lonHi, double lonLo) const {
    const PairWindow& w = pairs_;
    return NotAbove(w.LatLoHi, w.LatLoLo, latHi, latLo) &
           NotAbove(latHi, latLo, w.LatHiHi, w.LatHiLo) &
           NotAbove(w.LonLoHi, w.LonLoLo, lonHi, lonLo) &
           NotAbove(lonHi, lonLo, w.LonHiHi, w.LonHiLo);
  }
  Offset OffsetOfPair(double latHi, double latLo, double lonHi, double lonLo) const {
    const PairWindow& w = pairs_;
    return {(lonHi - w.Lon0Hi) + (lonLo - w.Lon0Lo), (latHi - w.Lat0Hi) + (latLo - w.Lat0Lo)};
  }
  MapPoint ProjectPair(double latHi, double latLo, double lonHi, double lonLo) const {
    return PixelOf(OffsetOfPair(latHi, latLo, lonHi, lonLo));
  }
  // A north-up pixel turned about the centre, to the nearest pixel with halves
  // to the even one.
  MapPoint Rotate(MapPoint p) const {
    const double dx = p.X - Cx;
    const double dy = p.Y - Cy;
    return {Nearest(Cx + dx * CosT - dy * SinT), Nearest(Cy + dx * SinT + dy * CosT)};
  }
  // Where a position is drawn in the current orientation; inlined into the
  // loop over a reference path.
  [[gnu::always_inline]] MapPoint Place(Extended lat, Extended lon) const {
    return HeadUp ? Rotate(Project(lat, lon)) : Project(lat, lon);
  }

  // The course arrow: the tip 32 pixels from the centre along the course (always
  // straight up, heading-up) and the two back corners 12 pixels to either side.
  struct Arrow {
    MapPoint Tip, Left, Right;
  };
  Arrow CourseArrow() const;

 private:
  void SetWindows();
  void SetPairs();

  MapPoint PixelOf(Offset o) const {
    return {Cx + Cut(Over(o.Lon, dLon_) * Hx), Cy - Cut(Over(o.Lat, dLat_) * Hy)};
  }
  // Whether a <= b for the pairs of two extended values: rounding to the
  // nearest double never reverses an order, and equal values have equal pairs.
  static bool NotAbove(double aHi, double aLo, double bHi, double bLo) {
    return (aHi < bHi) | ((aHi == bHi) & (aLo <= bLo));
  }

  // The map's own conversions, inline because they run for every point of a
  // long reference path. What is not a number lands on 0 (the centre, for an
  // offset) and the rest is held within the pixel limit, so no conversion is
  // ever undefined.
  static double ToDouble(Extended v) {
    constexpr Extended kMax = std::numeric_limits<double>::max();
    if (v > kMax) return std::numeric_limits<double>::infinity();
    if (v < -kMax) return -std::numeric_limits<double>::infinity();
    return static_cast<double>(v);
  }
  static constexpr int kOffsetLimit = kPixelLimit - kMaxBoxSize;
  static int Cut(double v) {
    if (!(v > -kOffsetLimit)) return v != v ? 0 : -kOffsetLimit;
    if (!(v < kOffsetLimit)) return kOffsetLimit;
    return static_cast<int>(v);  // toward zero
  }
  static int Nearest(double v) {
    if (!(v > -kPixelLimit)) return v != v ? 0 : -kPixelLimit;
    if (!(v < kPixelLimit)) return kPixelLimit;
    // Adding and taking away 1.5 x 2^52 rounds v to a whole number in the
    // default rounding mode, nearest with halves to even: the sum's last bit
    // is worth 1. Much cheaper than a call into the maths library.
    static_assert(std::numeric_limits<double>::digits == 53 && FLT_EVAL_METHOD == 0);
    constexpr double kShift = 6755399441055744.0;
    return static_cast<int>((v + kShift) - kShift);
  }
  // A zero scale or radius in the state must not divide by zero.
  static double Over(double n, double d) { return d != 0 ? n / d : 0; }

  struct Window {
    Extended LatLo = 0, LatHi = 0, LonLo = 0, LonHi = 0;
  };
  Window near_, far_;
  double dLat_ = 0, dLon_ = 0;

  struct PairWindow {
    bool Usable = false;
    double LatLoHi = 0, LatLoLo = 0, LatHiHi = 0, LatHiLo = 0;
    double LonLoHi = 0, LonLoLo = 0, LonHiHi = 0, LonHiLo = 0;
    double Lat0Hi = 0, Lat0Lo = 0, Lon0Hi = 0, Lon0Lo = 0;
  };
  PairWindow pairs_;
};

}  // namespace ordax
