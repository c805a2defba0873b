#include "display/stage_map_drawing.h"

#include <algorithm>

#include "engine/text.h"

namespace ordax {

namespace {

constexpr int kPenWidth = 2;

// Whether the run of entries that holds entry k may have one in the far
// window: a run wholly outside it holds none.
bool RunMeetsFar(const ReferencePath& ref, const MapGeometry& g, std::size_t k) {
  const ReferencePath::Bounds& b = ref.RunBounds(k / ReferencePath::kRun);
  return g.FarMeets(b.LatLo, b.LatHi, b.LonLo, b.LonHi);
}

// The end of the run that holds entry k, at most `count`.
std::size_t RunEnd(std::size_t k, std::size_t count) {
  return std::min(count, (k / ReferencePath::kRun + 1) * ReferencePath::kRun);
}

// The teal line through the far-window entries after `first`, for one
// orientation at a time so that the loop over a long path does not test it per
// entry.
template <bool HeadUp>
void AddReference(const MapGeometry& g, const ReferencePath& ref, std::size_t first,
                  std::size_t count, MapDrawList& out) {
  for (std::size_t k = first + 1; k < count;) {
    const std::size_t end = RunEnd(k, count);
    // A run wholly outside the far window adds nothing.
    if (!RunMeetsFar(ref, g, k)) {
      k = end;
      continue;
    }
    for (; k < end; ++k) {
      if (!g.InFar(ref.Lat(k), ref.Lon(k))) continue;
      const MapPoint p = g.Project(ref.Lat(k), ref.Lon(k));
      out.AddPoint(HeadUp ? g.Rotate(p) : p);
    }
  }
}

// The same line from the entries' double pairs, where the geometry allows it.
template <bool HeadUp>
void AddReferencePairs(const MapGeometry& g, const ReferencePath& ref, std::size_t first,
                       std::size_t count, MapDrawList& out) {
  const double* latHi = ref.LatHi();
  const double* latLo = ref.LatLo();
  const double* lonHi = ref.LonHi();
  const double* lonLo = ref.LonLo();
  for (std::size_t k = first + 1; k < count;) {
    const std::size_t end = RunEnd(k, count);
    if (!RunMeetsFar(ref, g, k)) {
      k = end;
      continue;
    }
    for (; k < end; ++k) {
      if (!g.InFarPair(latHi[k], latLo[k], lonHi[k], lonLo[k])) continue;
      const MapPoint p = g.ProjectPair(latHi[k], latLo[k], lonHi[k], lonLo[k]);
      out.AddPoint(HeadUp ? g.Rotate(p) : p);
    }
  }
}

}  // namespace

void BuildStageMap(const MapSnapshot& s, const MapGeometry& g, const WayPoints& ways,
                   const ReferencePath& ref, Rgb buttonFace, MapDrawList& out) {
  out.Reset(g.Width, g.Height, buttonFace);
  out.AddText({8, 2}, Format("<%.0fm>", s.StageMapScale), kMapText, buttonFace);

  const int wayCount = std::clamp<int>(ways.WayPntCount, 0, WayPoints::kSize);
  for (int i = 0; i < wayCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!g.InNear(ways.WayPntLat[k], ways.WayPntLon[k])) continue;
    const MapPoint p = g.Place(ways.WayPntLat[k], ways.WayPntLon[k]);
    out.AddDot(p, kMapGrey, kMapGrey, kPenWidth);
    // The name sits beside the dot where it is drawn, upright in either
    // orientation.
    out.AddText({p.X + 6, p.Y - 7}, ways.WayPntName[k], kMapText, buttonFace);
  }

  const MapGeometry::Arrow arrow = g.CourseArrow();
  out.BeginPolyline(kMapBlack, kPenWidth);
  for (const MapPoint& p : {arrow.Tip, arrow.Left, arrow.Right, arrow.Tip}) out.AddPoint(p);

  if (ref.RefCount > 0) {
    const auto count =
        static_cast<std::size_t>(std::min<Integer>(ref.RefCount, ReferencePath::kSize));
    const auto first = static_cast<std::size_t>(std::max<Integer>(ref.RefIndex, 0));
    if (first < count) {
      out.BeginPolyline(kMapTeal, kPenWidth);
      out.AddPoint(g.Place(ref.Lat(first), ref.Lon(first)));
      // Entries outside the far window are left out, so the line joins the
      // inside entries on either side of a gap.
      out.ReservePoints(count - first);
      if (g.PairsUsable() && ref.PairsExact()) {
        if (g.HeadUp) {
          AddReferencePairs<true>(g, ref, first, count, out);
        } else {
          AddReferencePairs<false>(g, ref, first, count, out);
        }
      } else if (g.HeadUp) {
        AddReference<true>(g, ref, first, count, out);
      } else {
        AddReference<false>(g, ref, first, count, out);
      }
    }
  }

  out.AddDot({g.Cx, g.Cy}, kMapBlack, kMapBlack, kPenWidth);

  // The track is drawn relative to its newest entry, the centre, without a
  // window test: what falls outside the box is clipped.
  if (s.TrackCount > 2) {
    out.BeginPolyline(kMapBlack, kPenWidth);
    out.ReservePoints(static_cast<std::size_t>(s.TrackCount));
    out.AddPoint({g.Cx, g.Cy});
    for (int i = 1; i < s.TrackCount; ++i) {
      const auto& p = s.Track[static_cast<std::size_t>(i)];
      out.AddPoint(g.Place(p.Lat, p.Lon));
    }
  }

  for (int i = 0; i < s.MarkCount; ++i) {
    const auto& m = s.Marks[static_cast<std::size_t>(i)];
    if (g.InNear(m.Lat, m.Lon)) out.AddDot(g.Place(m.Lat, m.Lon), kMapRed, kMapRed, kPenWidth);
  }
}

bool SearchReference(ReferencePath& ref, const MapGeometry& g) {
  if (ref.RefCount <= 0) return false;
  const auto count =
      static_cast<std::size_t>(std::min<Integer>(ref.RefCount, ReferencePath::kSize));
  std::size_t k = static_cast<std::size_t>(std::max<Integer>(ref.RefIndex, 0));
  while (k < count) {
    const std::size_t end = RunEnd(k, count);
    if (!RunMeetsFar(ref, g, k)) {
      k = end;
      continue;
    }
    for (; k < end; ++k) {
      if (g.InFar(ref.Lat(k), ref.Lon(k))) {
        ref.RefIndex = static_cast<Integer>(k);
        return true;
      }
    }
  }
  ref.RefCount = 0;
  return false;
}

}  // namespace ordax
