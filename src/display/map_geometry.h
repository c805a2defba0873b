#pragma once

#include "display/map_draw_list.h"
#include "display/map_snapshot.h"
#include "engine/types.h"

namespace ordax {

// The stage map's projection for one drawing: a box W pixels wide shows
// StageMapScale metres from the centre to either side, the same number of
// pixels per metre up and down, centred on the car at (W div 2, W div 2) also
// in a box that is not square. Heading-up turns every projected position about
// the centre so that the course points up.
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
  Extended CosT = 1, SinT = 0;

  // Projected coordinates are kept within this many pixels of zero, so that a
  // wild position still gives a line the painter can clip.
  static constexpr int kPixelLimit = 1 << 20;

  // The centre is the newest track position, or (GpsLat, GpsLon) while the
  // track is empty; the longitude scale always comes from GpsLat.
  static MapGeometry Make(int width, int height, const MapSnapshot& s, bool headUp);

  // Both windows test unrotated positions, bounds included; the far one is
  // twice the near one each way.
  bool InNear(Extended lat, Extended lon) const {
    return Lat0 - DLat <= lat && lat <= Lat0 + DLat && Lon0 - DLon <= lon && lon <= Lon0 + DLon;
  }
  bool InFar(Extended lat, Extended lon) const {
    return Lat0 - 2 * DLat <= lat && lat <= Lat0 + 2 * DLat && Lon0 - 2 * DLon <= lon &&
           lon <= Lon0 + 2 * DLon;
  }

  // The pixel of a position, north up; offsets are cut toward zero.
  MapPoint Project(Extended lat, Extended lon) const;
  // A north-up pixel turned about the centre, to the nearest pixel with halves
  // to the even one.
  MapPoint Rotate(MapPoint p) const;
  // Where a position is drawn in the current orientation.
  MapPoint Place(Extended lat, Extended lon) const {
    return HeadUp ? Rotate(Project(lat, lon)) : Project(lat, lon);
  }

  // The course arrow: the tip 32 pixels from the centre along the course (always
  // straight up, heading-up) and the two back corners 12 pixels to either side.
  struct Arrow {
    MapPoint Tip, Left, Right;
  };
  Arrow CourseArrow() const;
};

}  // namespace ordax
