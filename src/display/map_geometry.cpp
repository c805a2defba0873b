#include "display/map_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/text.h"

namespace ordax {

namespace {

// The guarded conversions give 0 for what is not finite, so NaN in the state
// lands on the centre instead of becoming an undefined integer.
int ToPixel(long long v) {
  return static_cast<int>(
      std::clamp<long long>(v, -MapGeometry::kPixelLimit, MapGeometry::kPixelLimit));
}

// A zero scale or radius in the state must not divide by zero.
Extended Over(Extended n, Extended d) {
  return d != 0 ? n / d : 0;
}

}  // namespace

MapGeometry MapGeometry::Make(int width, int height, const MapSnapshot& s, bool headUp) {
  MapGeometry g;
  g.Width = std::max(width, 0);
  g.Height = std::max(height, 0);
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
  const Extended mLon = std::cos(s.GpsLat * kPi / 180) * s.EarthRadius;
  g.DLon = Over(s.StageMapScale, kPi * mLon) * 180;
  g.DLat = Over(s.StageMapScale, kPi * s.EarthRadius) * 180;
  g.Heading = s.GpsHeading;
  g.HeadUp = headUp;
  const Extended theta = (360 - s.GpsHeading) * kPi / 180;
  g.CosT = std::cos(theta);
  g.SinT = std::sin(theta);
  return g;
}

MapPoint MapGeometry::Project(Extended lat, Extended lon) const {
  return {ToPixel(Cx + TruncToInt(Over(lon - Lon0, DLon) * Hx)),
          ToPixel(Cy - TruncToInt(Over(lat - Lat0, DLat) * Hy))};
}

MapPoint MapGeometry::Rotate(MapPoint p) const {
  const Extended dx = p.X - Cx;
  const Extended dy = p.Y - Cy;
  return {ToPixel(RoundHalfEven(Cx + dx * CosT - dy * SinT)),
          ToPixel(RoundHalfEven(Cy + dx * SinT + dy * CosT))};
}

MapGeometry::Arrow MapGeometry::CourseArrow() const {
  const Extended phi = HeadUp ? 0 : (360 - Heading) * kPi / 180;
  auto corner = [&](Extended angle, Extended length) {
    return MapPoint{ToPixel(Cx + TruncToInt(length * std::sin(angle))),
                    ToPixel(Cy + TruncToInt(length * std::cos(angle)))};
  };
  return {corner(phi + kPi, 32), corner(phi + kPi / 2, 12), corner(phi + 3 * kPi / 2, 12)};
}

}  // namespace ordax
