#include "display/map_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/text.h"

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
