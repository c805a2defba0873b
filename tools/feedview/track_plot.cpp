/*
 * Projects the track onto a flat picture in two passes. The first finds the bounds of the
 * plausible positions, from which the centre and one common scale follow; the second converts each
 * such record to pixels and starts a new run where the phase changes.
 */
#include "feedview/track_plot.h"

#include <algorithm>
#include <cmath>

#include "files/path_record_check.h"

namespace ordax {

namespace {

bool Plausible(const FeedRecord& r) {
  return PlausiblePosition(r.Lat, r.Lon);
}

// Below this span (about 100 m) a track is drawn at this scale, so that a car
// standing still is a dot in the middle rather than a blown-up jitter.
constexpr double kMinSpanDegrees = 0.001;

}  // namespace

std::vector<PlotRun> PlotTrack(const std::deque<FeedRecord>& track, double width, double height,
                               double margin) {
  std::vector<PlotRun> runs;
  double latMin = 0, latMax = 0, lonMin = 0, lonMax = 0;
  bool any = false;
  for (const FeedRecord& r : track) {
    if (!Plausible(r)) continue;
    const auto lat = static_cast<double>(r.Lat), lon = static_cast<double>(r.Lon);
    // The first plausible record sets all four bounds; starting from the zeros would stretch the
    // box to latitude 0, longitude 0.
    latMin = any ? std::min(latMin, lat) : lat;
    latMax = any ? std::max(latMax, lat) : lat;
    lonMin = any ? std::min(lonMin, lon) : lon;
    lonMax = any ? std::max(lonMax, lon) : lon;
    any = true;
  }
  const double innerW = width - 2 * margin, innerH = height - 2 * margin;
  if (!any || innerW <= 0 || innerH <= 0) return runs;

  const double latMid = (latMin + latMax) / 2, lonMid = (lonMin + lonMax) / 2;
  // At latitude 60 the cosine is 0.5, so a degree east is drawn half as long as a degree north.
  const double east = std::cos(latMid * 3.14159265358979323846 / 180);
  const double spanX = std::max((lonMax - lonMin) * east, kMinSpanDegrees);
  const double spanY = std::max(latMax - latMin, kMinSpanDegrees);
  // The smaller scale lets both directions fit. The minimum spans keep the divisors above zero,
  // even for a single point.
  const double scale = std::min(innerW / spanX, innerH / spanY);  // pixels per degree
  for (const FeedRecord& r : track) {
    if (!Plausible(r)) continue;
    const PlotPoint p{width / 2 + (static_cast<double>(r.Lon) - lonMid) * east * scale,
                      height / 2 - (static_cast<double>(r.Lat) - latMid) * scale};
    if (runs.empty() || runs.back().Phase != r.Phase) {
      PlotRun run;
      run.Phase = r.Phase;
      // The previous run has at least one point, because a point is added right after a run is
      // created.
      if (!runs.empty()) run.Points.push_back(runs.back().Points.back());
      runs.push_back(std::move(run));
    }
    runs.back().Points.push_back(p);
  }
  return runs;
}

}  // namespace ordax
