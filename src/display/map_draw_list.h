#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/view_set.h"

namespace ordax {

// Colours of the stage map.
constexpr Rgb kMapGrey = 0x808080;
constexpr Rgb kMapTeal = 0x008080;
constexpr Rgb kMapRed = 0xFF0000;
constexpr Rgb kMapBlack = 0x000000;
constexpr Rgb kMapText = 0x505050;
// The button face of the classic window scheme; the window passes its own.
constexpr Rgb kDefaultButtonFace = 0xF0F0F0;

// A pixel of the box: (0, 0) is the top-left pixel, x to the right, y down.
struct MapPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

// One drawing operation of the stage map, painted in list order.
struct MapItem {
  enum class Kind : uint8_t {
    // Text with its top-left at At, in Pen colour on a cell filled with Brush.
    Text,
    // A filled circle on the bounding rectangle (At.X - 4, At.Y - 4) to
    // (At.X + 5, At.Y + 5), the right and bottom edges excluded: outline Pen,
    // fill Brush.
    Dot,
    // Lines in Pen colour through Count points from Points[First]; a single
    // point draws nothing.
    Polyline,
  };
  Kind Type = Kind::Polyline;
  Rgb Pen = kMapBlack;
  Rgb Brush = kMapBlack;
  int PenWidth = 1;
  MapPoint At;
  uint32_t First = 0;  // Polyline: first point; Text: index into Texts
  uint32_t Count = 0;  // Polyline: number of points
  friend bool operator==(const MapItem&, const MapItem&) = default;
};

// The stage map as plain drawing operations in box pixels, for one box. The
// builder reuses the buffers from one drawing to the next, so a refresh does not
// allocate once they have grown (short texts live inside their strings).
struct MapDrawList {
  int Width = 0;
  int Height = 0;
  Rgb Background = kDefaultButtonFace;
  std::vector<MapItem> Items;
  std::vector<MapPoint> Points;
  std::vector<std::string> Texts;

  // Starts a new drawing; keeps the capacity of the buffers.
  void Reset(int width, int height, Rgb background);
  void AddText(MapPoint at, std::string_view text, Rgb colour, Rgb cell);
  void AddDot(MapPoint centre, Rgb pen, Rgb brush, int penWidth);
  // Opens a polyline; the points that follow until the next Add* belong to it.
  void BeginPolyline(Rgb pen, int penWidth);
  // Room for n more points, made before a long run of AddPoint so that the
  // loop does not grow the buffer as it goes.
  void ReservePoints(std::size_t n) { Points.reserve(Points.size() + n); }
  // A point equal to the one before it adds nothing: the line is the same
  // without it, and a long reference seen from afar lands many points on one
  // pixel.
  [[gnu::always_inline]] void AddPoint(MapPoint p) {
    MapItem& line = Items.back();
    if (line.Count > 0 && Points.back() == p) return;
    Points.push_back(p);
    ++line.Count;
  }

  std::string_view TextOf(const MapItem& item) const { return Texts[item.First]; }
  const MapPoint* PointsOf(const MapItem& item) const { return Points.data() + item.First; }

  // The same drawing, item for item.
  friend bool operator==(const MapDrawList&, const MapDrawList&) = default;
};

}  // namespace ordax
