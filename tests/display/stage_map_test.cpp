#include "display/stage_map.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "display/map_geometry.h"
#include "display/map_test_support.h"
#include "engine/text.h"
#include "files/path_record_codec.h"
#include "files/reference_path_file.h"
#include "support/file_test_support.h"

namespace ordax {
namespace {

using test::EastOf;
using test::kCarLat;
using test::kCarLon;
using test::NorthOf;
using Kind = MapItem::Kind;

class RecordingCanvas final : public MapCanvas {
 public:
  void Paint(MapBox box, const MapDrawList& list) override {
    boxes.push_back(box);
    last = list;
  }
  std::vector<MapBox> boxes;
  MapDrawList last;
};

class StageMapTest : public ::testing::Test {
 public:
  StageMapTest() {
    state_.GpsLat = kCarLat;
    state_.GpsLon = kCarLon;
    Move(kCarLat, kCarLon);
  }

  // A new moving position, as the sentence processor adds it to the ring.
  void Move(Extended lat, Extended lon) {
    state_.RecentPos[static_cast<std::size_t>(state_.RecentPosIndex)] = {lat, lon};
    state_.RecentPosIndex = (state_.RecentPosIndex + 1) % RallyData::kRecentPosSize;
    if (state_.RecentPosCount < RallyData::kRecentPosSize) ++state_.RecentPosCount;
    state_.GpsLat = lat;
    state_.GpsLon = lon;
  }
  void SetReference(const std::vector<RallyData::LatLon>& entries, Integer index = 0) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      ref_.Set(i, entries[i].Lat, entries[i].Lon);
    }
    ref_.RefCount = static_cast<Integer>(entries.size());
    ref_.RefIndex = index;
  }
  const MapDrawList& Draw(MapBox box = MapBox::Recc) {
    map_.DrawStageMap(box);
    return canvas_.last;
  }
  std::vector<const MapItem*> ItemsOf(Kind kind, Rgb pen) const {
    std::vector<const MapItem*> found;
    for (const MapItem& item : canvas_.last.Items) {
      if (item.Type == kind && item.Pen == pen) found.push_back(&item);
    }
    return found;
  }
  std::vector<MapPoint> PointsOf(const MapItem& line) const {
    const MapPoint* p = canvas_.last.PointsOf(line);
    return {p, p + line.Count};
  }
  // The teal line, or nothing when no reference path is drawn.
  std::vector<MapPoint> ReferenceLine() const {
    const auto lines = ItemsOf(Kind::Polyline, kMapTeal);
    return lines.empty() ? std::vector<MapPoint>{} : PointsOf(*lines.front());
  }

  RallyState state_;
  MarkRing marks_;
  WayPoints ways_;
  ReferencePath ref_;
  RecordingCanvas canvas_;
  StageMap map_{state_, marks_, ways_, ref_, &canvas_};
};

TEST_F(StageMapTest, DrawsTheLayersInOrderIntoTheBoxAsked) {
  ways_.WayPntLat[0] = kCarLat;
  ways_.WayPntLon[0] = EastOf(kCarLon, 100);
  ways_.WayPntName[0] = "給油";
  ways_.WayPntCount = 1;
  SetReference({{kCarLat, kCarLon}, {NorthOf(kCarLat, 50), kCarLon}});
  Move(NorthOf(kCarLat, 20), kCarLon);
  Move(NorthOf(kCarLat, 40), kCarLon);
  marks_.AddMark(kCarLat, EastOf(kCarLon, -100));

  const MapDrawList& list = Draw(MapBox::Ss);
  ASSERT_EQ(canvas_.boxes, std::vector<MapBox>{MapBox::Ss});
  EXPECT_EQ(list.Width, 345);
  EXPECT_EQ(list.Height, 248);
  EXPECT_EQ(list.Background, kDefaultButtonFace);
  struct Expected {
    Kind kind;
    Rgb pen, brush;
  } expected[] = {
      {Kind::Text, kMapText, kDefaultButtonFace},  // scale label
      {Kind::Dot, kMapGrey, kMapGrey},             // waypoint
      {Kind::Text, kMapText, kDefaultButtonFace},  // its name
      {Kind::Polyline, kMapBlack, kMapBlack},      // arrow
      {Kind::Polyline, kMapTeal, kMapTeal},        // reference
      {Kind::Dot, kMapBlack, kMapBlack},           // car
      {Kind::Polyline, kMapBlack, kMapBlack},      // recent track
      {Kind::Dot, kMapRed, kMapRed},               // mark
  };
  ASSERT_EQ(list.Items.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list.Items[i].Type, expected[i].kind);
    EXPECT_EQ(list.Items[i].Pen, expected[i].pen);
    EXPECT_EQ(list.Items[i].Brush, expected[i].brush);
    if (expected[i].kind != Kind::Text) {
      EXPECT_EQ(list.Items[i].PenWidth, 2);
    }
  }
  EXPECT_EQ(list.TextOf(list.Items[0]), "<500m>");
  EXPECT_EQ(list.Items[0].At, (MapPoint{8, 2}));
  EXPECT_EQ(list.TextOf(list.Items[2]), "給油");
  EXPECT_EQ(list.Items[5].At, (MapPoint{172, 172}));
  // The arrow is a closed outline.
  const std::vector<MapPoint> arrow = PointsOf(list.Items[3]);
  ASSERT_EQ(arrow.size(), 4u);
  EXPECT_EQ(arrow.front(), arrow.back());

  map_.SetButtonFace(0xEFEFEF);
  EXPECT_EQ(Draw(MapBox::Recc).Background, 0xEFEFEFu);
  EXPECT_EQ(canvas_.last.Width, 459);
  EXPECT_EQ(canvas_.last.Items[0].Brush, 0xEFEFEFu);
  map_.SetBoxSize(MapBox::Recc, 600, 580);
  EXPECT_EQ(Draw(MapBox::Recc).Height, 580);
  EXPECT_EQ(canvas_.last.Items[5].At, (MapPoint{300, 300}));
}

// In the tick the copy is taken under the tick's own hold of FixLock and the
// drawing needs no lock of its own; a map that has not changed is not painted
// again, but a box that asks for its map (resized, exposed) gets it.
TEST_F(StageMapTest, TheTicksDrawingPaintsOnlyAMapThatChanged) {
  ways_.WayPntLat[0] = kCarLat;
  ways_.WayPntLon[0] = EastOf(kCarLon, 100);
  ways_.WayPntName[0] = "PC";
  ways_.WayPntCount = 1;
  Move(NorthOf(kCarLat, 10), kCarLon);
  Move(NorthOf(kCarLat, 20), kCarLon);
  auto tick = [&] {
    const FixGuard lock(state_);
    map_.Take(lock, MapBox::Ss);
    map_.Draw(MapBox::Ss);  // would abort here if it locked again
  };
  tick();
  ASSERT_EQ(canvas_.boxes.size(), 1u);
  tick();
  EXPECT_EQ(canvas_.boxes.size(), 1u);
  // Each box keeps what it shows.
  map_.DrawStageMap(MapBox::Recc);
  tick();
  EXPECT_EQ(canvas_.boxes.size(), 2u);

  struct Change {
    const char* what;
    std::function<void()> make;
  } changes[] = {
      {"a move", [&] { Move(NorthOf(kCarLat, 30), kCarLon); }},
      {"the heading", [&] { state_.GpsHeading = 45; }},
      {"the scale", [&] { state_.StageMapScale = 1000; }},
      {"a mark", [&] { marks_.AddMark(kCarLat, EastOf(kCarLon, 50)); }},
      {"the orientation", [&] { map_.SetHeadUp(false); }},
      {"the box", [&] { map_.SetBoxSize(MapBox::Ss, 300, 200); }},
      {"the button face", [&] { map_.SetButtonFace(0xEEEEEE); }},
  };
  for (const Change& c : changes) {
    const std::size_t before = canvas_.boxes.size();
    c.make();
    tick();
    EXPECT_EQ(canvas_.boxes.size(), before + 1) << c.what;
    tick();
    EXPECT_EQ(canvas_.boxes.size(), before + 1) << c.what << ", twice";
  }
  map_.DrawStageMap(MapBox::Ss);
  EXPECT_EQ(canvas_.boxes.back(), MapBox::Ss);
  EXPECT_EQ(canvas_.boxes.size(), 2u + std::size(changes) + 1);
}

TEST_F(StageMapTest, ScaleLabel) {
  struct Case {
    Extended scale;
    const char* label;
  } cases[] = {{200, "<200m>"}, {500, "<500m>"}, {1000, "<1000m>"}};
  for (const Case& c : cases) {
    state_.StageMapScale = c.scale;
    EXPECT_EQ(Draw().TextOf(canvas_.last.Items[0]), c.label);
  }
}

TEST_F(StageMapTest, RecentTrackNeedsThreeEntries) {
  for (int count = 0; count <= 3; ++count) {
    SCOPED_TRACE(count);
    state_.RecentPosCount = 0;
    state_.RecentPosIndex = 0;
    state_.GpsLat = 10;
    state_.GpsLon = 20;
    for (int i = 0; i < count; ++i) Move(NorthOf(kCarLat, 30 * i), kCarLon);
    Draw();
    // The car and its arrow are always there.
    ASSERT_EQ(ItemsOf(Kind::Dot, kMapBlack).size(), 1u);
    const auto lines = ItemsOf(Kind::Polyline, kMapBlack);
    ASSERT_EQ(lines.size(), count > 2 ? 2u : 1u);
    if (count > 2) {
      // From the centre back to the oldest entry: 30 m and 60 m south of it.
      EXPECT_EQ(PointsOf(*lines[1]),
                (std::vector<MapPoint>{{229, 229}, {229, 229 + 13}, {229, 229 + 27}}));
    }
  }
}

TEST_F(StageMapTest, BeforeAnyMovementTheMapCentresOnTheFix) {
  state_.RecentPosCount = 0;
  state_.GpsLat = NorthOf(kCarLat, 250);
  ways_.WayPntLat[0] = kCarLat;
  ways_.WayPntLon[0] = kCarLon;
  ways_.WayPntCount = 1;
  map_.SetHeadUp(false);
  Draw();
  // The waypoint sits 250 m south of the fix, which is the centre.
  ASSERT_EQ(ItemsOf(Kind::Dot, kMapGrey).size(), 1u);
  EXPECT_EQ(ItemsOf(Kind::Dot, kMapGrey)[0]->At, (MapPoint{229, 229 + 114}));
}

TEST_F(StageMapTest, FullRingWalksBackFromTheNewestEntry) {
  state_.RecentPosCount = 0;
  state_.RecentPosIndex = 0;
  // 600 positions 20 m apart going north: the ring wraps, its index ends at 88.
  for (int i = 0; i < 600; ++i) Move(NorthOf(kCarLat, 20 * i), kCarLon);
  ASSERT_EQ(state_.RecentPosIndex, 88);
  Draw();
  const auto lines = ItemsOf(Kind::Polyline, kMapBlack);
  ASSERT_EQ(lines.size(), 2u);
  const std::vector<MapPoint> track = PointsOf(*lines[1]);
  ASSERT_EQ(track.size(), 512u);
  EXPECT_EQ(track[0], (MapPoint{229, 229}));
  // Each older entry lies 20 m further south, off the box for most of them:
  // y = 229 + trunc(n * 20 / 500 * 229).
  for (std::size_t n : {1u, 2u, 100u, 511u}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(track[n].X, 229);
    EXPECT_NEAR(track[n].Y, 229 + static_cast<int>(n * 20 * 229 / 500), 1);
  }
}

TEST_F(StageMapTest, WaypointsInTheNearWindowWithTheirNames) {
  ways_.WayPntLat[0] = kCarLat;
  ways_.WayPntLon[0] = EastOf(kCarLon, 250);
  ways_.WayPntName[0] = "WP1";
  ways_.WayPntLat[1] = kCarLat;
  ways_.WayPntLon[1] = EastOf(kCarLon, 501);  // outside the near window
  ways_.WayPntName[1] = "far";
  ways_.WayPntCount = 2;
  struct Case {
    bool headUp;
    Extended heading;
    MapPoint dot;
  } cases[] = {{false, 90, {343, 229}}, {true, 90, {229, 115}}, {true, 0, {343, 229}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headUp);
    state_.GpsHeading = c.heading;
    map_.SetHeadUp(c.headUp);
    EXPECT_EQ(map_.HeadUp(), c.headUp);
    Draw();
    const auto dots = ItemsOf(Kind::Dot, kMapGrey);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0]->At, c.dot);
    const MapItem& name = canvas_.last.Items[2];
    EXPECT_EQ(canvas_.last.TextOf(name), "WP1");
    // Beside the dot where it is drawn, in either orientation.
    EXPECT_EQ(name.At, (MapPoint{c.dot.X + 6, c.dot.Y - 7}));
  }
  ways_.WayPntCount = 0;
  Draw();
  EXPECT_TRUE(ItemsOf(Kind::Dot, kMapGrey).empty());
}

TEST_F(StageMapTest, MarkOnTheNearEdgeIsDrawnOneBeyondIsNot) {
  const Extended dLat = 500 / (kPi * test::kEarth) * 180;
  marks_.AddMark(kCarLat + dLat, kCarLon);
  marks_.AddMark(std::nextafter(kCarLat + dLat, 90.0L), kCarLon);
  marks_.AddMark(kCarLat - dLat, kCarLon);
  map_.SetHeadUp(false);
  Draw();
  const auto dots = ItemsOf(Kind::Dot, kMapRed);
  ASSERT_EQ(dots.size(), 2u);
  // The edge lies a whole half width from the centre, give or take the last
  // bit of the degrees.
  EXPECT_EQ(dots[0]->At.X, 229);
  EXPECT_NEAR(dots[0]->At.Y, 0, 1);
  EXPECT_NEAR(dots[1]->At.Y, 458, 1);
}

TEST_F(StageMapTest, ReferenceSearchMovesOnFromRefIndex) {
  const RallyData::LatLon away{NorthOf(kCarLat, 5000), kCarLon};
  auto near = [](Extended northMetres) {
    return RallyData::LatLon{NorthOf(kCarLat, northMetres), kCarLon};
  };
  struct Case {
    const char* name;
    std::vector<RallyData::LatLon> entries;
    Integer index;
    Integer indexAfter;
    std::size_t points;  // in the teal line
  } cases[] = {
      {"moves to the first entry in view", {away, away, near(0), near(50), near(100)}, 0, 2, 3},
      {"never goes back before RefIndex", {near(0), near(50), away, near(100), near(150)}, 2, 3, 2},
      {"a gap is bridged", {near(0), near(50), away, away, near(150)}, 0, 0, 3},
      {"the far edge counts as in view", {away, near(1000)}, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetReference(c.entries, c.index);
    Draw();
    EXPECT_EQ(ref_.RefIndex, c.indexAfter);
    EXPECT_EQ(ref_.RefCount, static_cast<Integer>(c.entries.size()));
    EXPECT_EQ(ReferenceLine().size(), c.points);
  }
  // In the gap case the line joins entry 1 to entry 4.
  SetReference(cases[2].entries);
  Draw();
  EXPECT_EQ(ReferenceLine().back(), (MapPoint{229, 229 - 68}));
}

TEST_F(StageMapTest, ReferenceLeftBehindIsDroppedForGood) {
  std::vector<RallyData::LatLon> path;
  for (int i = 0; i < 20; ++i) path.push_back({NorthOf(kCarLat, 25 * i), kCarLon});
  SetReference(path);
  Draw();
  EXPECT_EQ(ReferenceLine().size(), 20u);

  // 1001 m east of every entry: beyond twice the scale.
  Move(kCarLat, EastOf(kCarLon, 1001));
  Draw();
  EXPECT_EQ(ref_.RefCount, 0);
  EXPECT_TRUE(ReferenceLine().empty());
  Move(kCarLat, kCarLon);
  Draw();
  EXPECT_EQ(ref_.RefCount, 0);
  EXPECT_TRUE(ReferenceLine().empty());
}

// A long winding reference through and beyond the far window draws the same
// line from its double pairs as from the extended positions, which it takes
// while one entry (here outside the view) has no exact pair.
TEST_F(StageMapTest, ReferenceFromDoublePairsDrawsAsFromExtended) {
  std::vector<RallyData::LatLon> path;
  for (int i = 0; i < 3000; ++i) {
    path.push_back({NorthOf(kCarLat, 1300 * std::sin(i * 0.0031L)),
                    EastOf(kCarLon, 1300 * std::sin(i * 0.0047L + 0.3L))});
  }
  path.push_back({NorthOf(kCarLat, 9000), kCarLon});
  for (const bool headUp : {false, true}) {
    SCOPED_TRACE(headUp ? "heading up" : "north up");
    state_.GpsHeading = 37;
    map_.SetHeadUp(headUp);
    SetReference(path);
    ASSERT_TRUE(ref_.PairsExact());
    Draw();
    const std::vector<MapPoint> fromPairs = ReferenceLine();
    EXPECT_GT(fromPairs.size(), 500u);

    SetReference(path);
    ref_.Set(path.size() - 1, 1e-4000L, kCarLon);
    ASSERT_FALSE(ref_.PairsExact());
    Draw();
    EXPECT_EQ(ReferenceLine(), fromPairs);
  }
}

// Runs of the reference wholly outside the far window are passed over: the
// line and the search come out as an entry-by-entry scan gives them, for a
// long path that leaves the window and comes back, in both orientations, with
// entries that are not a number, and after entries are set anew.
TEST_F(StageMapTest, PassingOverRunsOutsideTheWindowDrawsWhatAScanDraws) {
  std::vector<RallyData::LatLon> path;
  for (int i = 0; i < 6000; ++i) {
    // Out to 6 km and back, so whole runs lie outside a 1 km far window.
    path.push_back({NorthOf(kCarLat, 6000 * std::sin(i * 0.0013L)),
                    EastOf(kCarLon, 2500 * std::sin(i * 0.0029L + 0.7L))});
  }
  // What drawing entry by entry gives: the line from RefIndex, the in-window
  // entries after it.
  auto scanned = [&](const MapGeometry& g) {
    std::vector<MapPoint> line;
    const auto count = static_cast<std::size_t>(ref_.RefCount);
    std::size_t first = static_cast<std::size_t>(ref_.RefIndex);
    while (first < count && !g.InFar(ref_.Lat(first), ref_.Lon(first))) ++first;
    if (first == count) return std::make_pair(first, line);
    line.push_back(g.Place(ref_.Lat(first), ref_.Lon(first)));
    for (std::size_t k = first + 1; k < count; ++k) {
      if (!g.InFar(ref_.Lat(k), ref_.Lon(k))) continue;
      const MapPoint p = g.Place(ref_.Lat(k), ref_.Lon(k));
      if (p != line.back()) line.push_back(p);
    }
    return std::make_pair(first, line);
  };
  int drawn = 0;
  for (const bool headUp : {false, true}) {
    for (const bool wild : {false, true}) {
      SCOPED_TRACE(std::string(headUp ? "heading up" : "north up") + (wild ? ", wild" : ""));
      map_.SetHeadUp(headUp);
      state_.GpsHeading = 23;
      SetReference(path);
      if (wild) {
        // Drawn once, then not a number in one run and a stretch across two
        // runs moved into the window, as a new load overwrites entries.
        Draw();
        ref_.Set(700, NAN, kCarLon);
        for (std::size_t k = 3010; k < 3080; ++k) {
          ref_.Set(k, kCarLat, EastOf(kCarLon, 10.0L * static_cast<Extended>(k - 3010)));
        }
        ref_.RefIndex = 0;
        ref_.RefCount = static_cast<Integer>(path.size());
      }
      for (int step = 0; step < 40; ++step) {
        Move(NorthOf(kCarLat, 150.0L * step - 3000), EastOf(kCarLon, 60.0L * step - 1200));
        MapSnapshot snapshot;
        {
          const FixGuard lock(state_);
          snapshot.Take(lock, marks_);
        }
        const MapGeometry g = MapGeometry::Make(459, 459, snapshot, headUp);
        const Integer before = ref_.RefIndex;
        const auto [first, line] = scanned(g);
        Draw();
        if (first == path.size()) {
          // Left behind: dropped, and taken up again for the next step.
          EXPECT_EQ(ref_.RefCount, 0) << "step " << step;
          EXPECT_TRUE(ReferenceLine().empty()) << "step " << step;
          ref_.RefCount = static_cast<Integer>(path.size());
          ref_.RefIndex = before;
          continue;
        }
        ASSERT_EQ(static_cast<std::size_t>(ref_.RefIndex), first) << "step " << step;
        ASSERT_EQ(ReferenceLine(), line) << "step " << step;
        drawn += line.size() > 1;
      }
    }
  }
  EXPECT_GT(drawn, 40);  // the path was in view for a good part of the drive
}

// What the state may hold after a wild `set` or a corrupt file: the map draws
// without reading outside its arrays and every pixel stays bounded.
TEST_F(StageMapTest, AbsurdStateDrawsWithinBounds) {
  const Extended nan = NAN;
  struct Case {
    const char* name;
    std::function<void(StageMapTest&)> spoil;
  } cases[] = {
      {"ring index below zero", [](StageMapTest& t) { t.state_.RecentPosIndex = -5; }},
      {"ring index far out", [](StageMapTest& t) { t.state_.RecentPosIndex = INT_MAX; }},
      {"ring index lowest", [](StageMapTest& t) { t.state_.RecentPosIndex = INT_MIN; }},
      {"ring count too high", [](StageMapTest& t) { t.state_.RecentPosCount = 100000; }},
      {"ring count below zero", [](StageMapTest& t) { t.state_.RecentPosCount = -1; }},
      {"mark count too high", [](StageMapTest& t) { t.marks_.MarkRingCount = 1000; }},
      {"mark count below zero", [](StageMapTest& t) { t.marks_.MarkRingCount = -3; }},
      {"waypoint count too high", [](StageMapTest& t) { t.ways_.WayPntCount = 999; }},
      {"reference count too high", [](StageMapTest& t) { t.ref_.RefCount = 50000; }},
      {"reference index below zero", [](StageMapTest& t) { t.ref_.RefIndex = -7; }},
      {"reference index past the end", [](StageMapTest& t) { t.ref_.RefIndex = 40000; }},
      {"NaN everywhere",
       [nan](StageMapTest& t) {
         t.state_.GpsLat = t.state_.GpsLon = t.state_.GpsHeading = nan;
         t.state_.StageMapScale = t.state_.EarthRadius = nan;
         for (auto& p : t.state_.RecentPos) p = {nan, nan};
         t.state_.RecentPosCount = 512;
       }},
      {"north pole", [](StageMapTest& t) { t.state_.GpsLat = 90; }},
      {"south pole", [](StageMapTest& t) { t.state_.GpsLat = -90; }},
      {"zero scale and radius",
       [](StageMapTest& t) { t.state_.StageMapScale = t.state_.EarthRadius = 0; }},
      {"huge numbers",
       [](StageMapTest& t) {
         t.state_.StageMapScale = 1e-4000L;
         t.state_.GpsHeading = 1e4000L;
         t.state_.RecentPos[1] = {-1e4000L, 1e4000L};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    static_cast<RallyData&>(state_) = RallyData{};
    marks_ = MarkRing{};
    for (int i = 0; i < 300; ++i) Move(NorthOf(kCarLat, 3 * i), EastOf(kCarLon, 2 * i));
    for (int i = 0; i < 256; ++i) marks_.AddMark(NorthOf(kCarLat, i), kCarLon);
    ways_.WayPntCount = 0;
    std::vector<RallyData::LatLon> path(ReferencePath::kSize, {kCarLat, kCarLon});
    SetReference(path);
    c.spoil(*this);
    for (const bool headUp : {false, true}) {
      map_.SetHeadUp(headUp);
      const MapDrawList& list = Draw();
      for (const MapItem& item : list.Items) {
        EXPECT_LE(std::abs(item.At.X), MapGeometry::kPixelLimit);
        EXPECT_LE(std::abs(item.At.Y), MapGeometry::kPixelLimit);
      }
      for (const MapPoint& p : list.Points) {
        ASSERT_LE(std::abs(p.X), MapGeometry::kPixelLimit);
        ASSERT_LE(std::abs(p.Y), MapGeometry::kPixelLimit);
      }
      EXPECT_LE(list.Items.size(), 1 + 2 * 256 + 4 + 256u);
    }
  }
}

// PathBytes as a reference file holds them: positions at offsets 32 and 48.
std::string ReferenceFile(std::size_t n) {
  std::string bytes(n * PathRecord::kFileSize, '\0');
  for (std::size_t i = 0; i < n; ++i) {
    PathRecord r;
    r.Lat = NorthOf(kCarLat, 10 * static_cast<Extended>(i));
    r.Lon = kCarLon;
    EncodePathRecord(r, reinterpret_cast<unsigned char*>(bytes.data()) + i * 128);
  }
  return bytes;
}

TEST_F(StageMapTest, AReferenceLoadedFromTheDataFolderIsDrawn) {
  test::ScratchFolder dir;
  const std::string name =
      Format("PTH_%.9d%.10d.dtb", TruncToInt(kCarLat * 10000000), TruncToInt(kCarLon * 10000000));
  test::WriteBytes(dir / name, ReferenceFile(30));
  std::string error;
  ASSERT_TRUE(LoadReferencePath(ref_, dir.Path(), kCarLat, kCarLon, state_.EarthRadius, error));
  ASSERT_EQ(ref_.RefCount, 30);
  Draw();
  EXPECT_EQ(ReferenceLine().size(), 30u);
}

}  // namespace
}  // namespace ordax
