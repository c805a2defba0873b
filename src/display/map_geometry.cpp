/*
 * Prepares the numbers that turn positions into box pixels for one drawing. Make sets the centre,
 * the scale and the rotation, SetWindows derives the two test windows from them, and SetPairs
 * splits the far window and the centre into double pairs. After a change to the centre or the half
 * extents SetWindows has to run again, or the tests and the projection would disagree.
 */
#include "display/map_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/text.h"
#include "record/reference_path.h"

namespace ordax {

namespace {

int ToPixel(long long v) {
  return static_cast<int>(
      std::clamp<long long>(v, -MapGeometry::kPixelLimit, MapGeometry::kPixelLimit));
}

}  // namespace

MapGeometry MapGeometry::Make(int width, int height, const MapSnapshot& s, bool headUp) {
  MapGeometry g;
  g.Width = std::clamp(width, 0, kMaxBoxSize);
  g.Height = std::clamp(height, 0, kMaxBoxSize);
  g.Hx = g.Width / 2;
  g.Hy = g.Width / 2;
  g.Cx = g.Width / 2;
  g.Cy = g.Width / 2;
  if (s.TrackCount < 1) {
    g.Lat0 = s.GpsLat;
    g.Lon0 = s.GpsLon;
  } else {
    g.Lat0 = s.Track[0].Lat;
    g.Lon0 = s.Track[0].Lon;
  }
  // With a radius of 6371000 and a scale of 1000, DLat is about 0.009 degrees; at latitude 60 the
  // cosine is 0.5, so DLon is about 0.018.
  const Extended mLon = std::cos(s.GpsLat * kPi / 180) * s.EarthRadius;
  g.DLon = kPi * mLon != 0 ? s.StageMapScale / (kPi * mLon) * 180 : 0;
  g.DLat = kPi * s.EarthRadius != 0 ? s.StageMapScale / (kPi * s.EarthRadius) * 180 : 0;
  g.Heading = s.GpsHeading;
  g.HeadUp = headUp;
  const Extended theta = (360 - s.GpsHeading) * kPi / 180;
  g.CosT = ToDouble(std::cos(theta));
  g.SinT = ToDouble(std::sin(theta));
  g.SetWindows();
  return g;
}

void MapGeometry::SetWindows() {
  dLat_ = ToDouble(DLat);
  dLon_ = ToDouble(DLon);
  near_ = {Lat0 - DLat, Lat0 + DLat, Lon0 - DLon, Lon0 + DLon};
  far_ = {Lat0 - 2 * DLat, Lat0 + 2 * DLat, Lon0 - 2 * DLon, Lon0 + 2 * DLon};
  SetPairs();
}

namespace {

// Whether every value from lo to hi lies within a factor of two of c, on its
// side of zero, so that its difference to c is exact.
bool WithinTwice(Extended c, Extended lo, Extended hi) {
  // For c = 36 a range within 18 to 72 passes.
  if (c > 0) return c / 2 <= lo && lo <= hi && hi <= 2 * c;
  if (c < 0) return 2 * c <= lo && lo <= hi && hi <= c / 2;
  return false;
}

}  // namespace

void MapGeometry::SetPairs() {
  // The single & does not stop at a failure, so no split is skipped.
  PairWindow& w = pairs_;
  w.Usable = SplitExtended(far_.LatLo, w.LatLoHi, w.LatLoLo) &
             SplitExtended(far_.LatHi, w.LatHiHi, w.LatHiLo) &
             SplitExtended(far_.LonLo, w.LonLoHi, w.LonLoLo) &
             SplitExtended(far_.LonHi, w.LonHiHi, w.LonHiLo) &
             SplitExtended(Lat0, w.Lat0Hi, w.Lat0Lo) & SplitExtended(Lon0, w.Lon0Hi, w.Lon0Lo) &
             WithinTwice(Lat0, far_.LatLo, far_.LatHi) & WithinTwice(Lon0, far_.LonLo, far_.LonHi);
}

MapGeometry::Arrow MapGeometry::CourseArrow() const {
  // Angles count from straight down, hence the added kPi for the tip: at heading 90, north up, it
  // lies to the right of the centre.
  const Extended phi = HeadUp ? 0 : (360 - Heading) * kPi / 180;
  auto corner = [&](Extended angle, Extended length) {
    return MapPoint{ToPixel(Cx + TruncToInt(length * std::sin(angle))),
                    ToPixel(Cy + TruncToInt(length * std::cos(angle)))};
  };
  return {corner(phi + kPi, 32), corner(phi + kPi / 2, 12), corner(phi + 3 * kPi / 2, 12)};
}

}  // namespace ordax
