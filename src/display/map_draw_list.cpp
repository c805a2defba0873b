/*
 * Records a drawing as a list of items that refer by index to shared point and text buffers, so
 * the references stay good when a buffer grows.
 */
#include "display/map_draw_list.h"

namespace ordax {

void MapDrawList::Reset(int width, int height, Rgb background) {
  Width = width;
  Height = height;
  Background = background;
  Items.clear();
  Points.clear();
  Texts.clear();
}

void MapDrawList::AddText(MapPoint at, std::string_view text, Rgb colour, Rgb cell) {
  MapItem item;
  item.Type = MapItem::Kind::Text;
  item.Pen = colour;
  item.Brush = cell;
  item.At = at;
  item.First = static_cast<uint32_t>(Texts.size());
  Texts.emplace_back(text);
  Items.push_back(item);
}

void MapDrawList::AddDot(MapPoint centre, Rgb pen, Rgb brush, int penWidth) {
  MapItem item;
  item.Type = MapItem::Kind::Dot;
  item.Pen = pen;
  item.Brush = brush;
  item.PenWidth = penWidth;
  item.At = centre;
  Items.push_back(item);
}

// Count stays 0 here; AddPoint raises it on the last item, so another Add call in between would
// credit the points to the wrong item.
void MapDrawList::BeginPolyline(Rgb pen, int penWidth) {
  MapItem item;
  item.Type = MapItem::Kind::Polyline;
  item.Pen = pen;
  item.Brush = pen;
  item.PenWidth = penWidth;
  item.First = static_cast<uint32_t>(Points.size());
  Items.push_back(item);
}

}  // namespace ordax
