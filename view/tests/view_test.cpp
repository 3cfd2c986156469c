// The 3D view's core without a display: where the camera puts known points,
// fitting, zooming about the pointer, picking by screen point, the story
// filter, the colours of what the stream leaves out, the painted pixels,
// and agreement with the command stream on what gets a line or an area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/harness.h"
#include "fuzz/view_harness.h"
#include "reader/import.h"
#include "text/lines.h"
#include "text/log.h"
#include "view/camera.h"
#include "view/canvas.h"
#include "view/scene.h"
#include "view/viewer.h"
#include "writer/export.h"

namespace corvane::view {
namespace {

constexpr Colour kRed = 0xFFE00000;

// A box 4 m in x, 2 m in y, 3 m high: joints 0..3 on the ground at
// (0,0) (4,0) (4,2) (0,2), joints 4..7 above them at z = 3. Story 1 holds
// a column on joint 0 and a beam along x at the top; the floor at the top
// is on story 1 too; story 2 holds a column on joint 2. A support under
// joint 0.
Building Box() {
  Building b;
  b.stories = {{.name = "BASE", .height = 0, .elevation = 0},
               {.name = "L1", .height = 3, .elevation = 3},
               {.name = "L2", .height = 3, .elevation = 3}};
  b.points = {{.name = "1", .x = 0, .y = 0}, {.name = "2", .x = 4, .y = 0}, {.name = "3", .x = 4, .y = 2},
              {.name = "4", .x = 0, .y = 2}};
  for (double z : {0.0, 3.0})
    for (const PlanPoint& p : b.points) b.joints.push_back({p.x, p.y, z, true});
  b.frameSections.resize(2);
  b.frameSections[0].name = "C1", b.frameSections[0].shape = SectionShape::kRectangular;
  b.frameSections[1].name = "L", b.frameSections[1].shape = SectionShape::kAngle;
  auto member = [](const char* name, MemberKind kind, int i, int j, int story, int line) {
    Member m;
    m.name = name, m.kind = kind, m.jointI = i, m.jointJ = j, m.story = story, m.section = 0, m.line = line;
    return m;
  };
  b.members = {member("C1", MemberKind::kColumn, 0, 4, 1, 40), member("B1", MemberKind::kBeam, 4, 5, 1, 41),
               member("C3", MemberKind::kColumn, 2, 6, 2, 42)};
  Shell floor;
  floor.name = "F1", floor.kind = ShellKind::kFloor, floor.pointCount = 4, floor.story = 1, floor.line = 50;
  floor.joints = {4, 5, 6, 7};
  b.shells = {floor};
  Support s;
  s.pointName = "1", s.joint = 0, s.line = 30;
  b.supports = {s};
  return b;
}

// Canvas 200 x 100: after a fit, 88 % of it holds the model.
Camera Fitted(const Scene& scene, StandardView standard, StoryFilter filter = {}) {
  Camera c;
  c.SetViewport(200, 100);
  c.SetStandardView(standard);
  c.Fit(scene, filter);
  return c;
}

struct ProjectionCase {
  const char* name;
  StandardView standard;
  Vertex point;
  double x, y;
};

TEST(Camera, StandardViewsPutKnownPointsWhereTheyBelong) {
  // Front: x right, z up, 29.33 px/m (3 m into 88 px), centre (2, 1.5).
  // Top: x right, y up, 44 px/m, centre (2, 1). Side: y right, z up.
  const double front = 88.0 / 3;
  const ProjectionCase cases[] = {
      {"front, column foot", StandardView::kFront, {0, 0, 0}, 100 - 2 * front, 50 + 1.5 * front},
      {"front, column head", StandardView::kFront, {0, 0, 3}, 100 - 2 * front, 50 - 1.5 * front},
      {"front, far top corner", StandardView::kFront, {4, 2, 3}, 100 + 2 * front, 50 - 1.5 * front},
      {"top, origin", StandardView::kTop, {0, 0, 3}, 12, 94},
      {"top, far corner", StandardView::kTop, {4, 2, 0}, 188, 6},
      {"side, near foot", StandardView::kSide, {4, 0, 0}, 100 - front, 94},
      {"side, far head", StandardView::kSide, {0, 2, 3}, 100 + front, 6},
  };
  const Scene scene = BuildScene(Box());
  for (const ProjectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenPoint p = Fitted(scene, c.standard).Project(c.point);
    EXPECT_NEAR(p.x, c.x, 1e-3);
    EXPECT_NEAR(p.y, c.y, 1e-3);
  }
}

TEST(Camera, AColumnSeenFromTheFrontIsAVerticalSegmentAtItsPlace) {
  const Scene scene = BuildScene(Box());
  const Camera camera = Fitted(scene, StandardView::kFront);
  std::vector<ScreenPoint> p;
  camera.ProjectAll(scene, p);
  const Segment& column = scene.segments[0];
  EXPECT_FLOAT_EQ(p[column.a].x, p[column.b].x);
  EXPECT_NEAR(p[column.a].x, 100 - 2 * 88.0 / 3, 1e-3);
  EXPECT_NEAR(p[column.a].y, 94, 1e-3);
  EXPECT_NEAR(p[column.b].y, 6, 1e-3);
  // The isometric view shows it vertical too, and the top view as a point.
  for (StandardView standard : {StandardView::kIsometric, StandardView::kTop}) {
    Fitted(scene, standard).ProjectAll(scene, p);
    EXPECT_NEAR(p[column.a].x, p[column.b].x, 1e-3);
  }
  EXPECT_NEAR(p[column.a].y, p[column.b].y, 1e-3);
}

TEST(Camera, FitFillsTheCanvasWithWhatIsShownAfterAnyMove) {
  const Scene scene = BuildScene(Box());
  struct Case {
    const char* name;
    StoryFilter filter;
    std::vector<std::uint32_t> shown;  // vertices
  } cases[] = {
      {"all stories", {}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"story L1", {1}, {0, 4, 5, 6, 7}},
      {"story L2", {2}, {2, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera camera;
    camera.SetViewport(300, 200);
    camera.Orbit(57, -31);
    camera.Zoom(7, 10, 10);
    camera.Pan(-40, 25);
    camera.Fit(scene, c.filter);
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (std::uint32_t v : c.shown) {
      const ScreenPoint p = camera.Project(scene.vertices[v]);
      lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
      lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
    }
    // Centred, inside the margin, and filling one direction to it.
    EXPECT_NEAR((lo[0] + hi[0]) / 2, 150, 1e-2);
    EXPECT_NEAR((lo[1] + hi[1]) / 2, 100, 1e-2);
    EXPECT_GE(lo[0], 18 - 1e-2);
    EXPECT_GE(lo[1], 12 - 1e-2);
    EXPECT_TRUE(std::abs(hi[0] - lo[0] - 264) < 1e-2 || std::abs(hi[1] - lo[1] - 176) < 1e-2);
  }
}

TEST(Camera, ZoomKeepsThePointUnderThePointer) {
  const Scene scene = BuildScene(Box());
  Camera camera = Fitted(scene, StandardView::kIsometric);
  const ScreenPoint before = camera.Project(scene.vertices[5]);
  camera.Zoom(1.2 * 1.2 * 1.2, before.x, before.y);
  const ScreenPoint after = camera.Project(scene.vertices[5]);
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.y, before.y, 1e-3);
  EXPECT_NEAR(camera.scale(), Fitted(scene, StandardView::kIsometric).scale() * 1.728, 1e-6);
}

TEST(Camera, PanAndOrbitMoveAsTheMouseDoes) {
  const Scene scene = BuildScene(Box());
  Camera camera = Fitted(scene, StandardView::kFront);
  const ScreenPoint before = camera.Project(scene.vertices[0]);
  camera.Pan(15, -7);
  const ScreenPoint after = camera.Project(scene.vertices[0]);
  EXPECT_NEAR(after.x - before.x, 15, 1e-3);
  EXPECT_NEAR(after.y - before.y, -7, 1e-3);
  // Tipping down past the top stops at the plan view.
  camera.Orbit(0, 1e6);
  Camera top = Fitted(scene, StandardView::kTop);
  EXPECT_DOUBLE_EQ(camera.pitch(), top.pitch());
}

struct PickCase {
  const char* name;
  StandardView standard;
  StoryFilter filter;
  Vertex near;     // a model point; the click is at its projection
  double dx, dy;   // plus this many pixels
  std::optional<ItemRef> expected;
};

TEST(Pick, FindsTheItemUnderTheScreenPoint) {
  const ItemRef c1{ItemKind::kMember, 0}, b1{ItemKind::kMember, 1}, c3{ItemKind::kMember, 2};
  const ItemRef f1{ItemKind::kShell, 0}, support{ItemKind::kSupport, 0};
  const PickCase cases[] = {
      {"column mid-height", StandardView::kFront, {}, {0, 0, 1.5}, 0, 0, c1},
      {"3 px beside the column", StandardView::kFront, {}, {0, 0, 1.5}, 3, 0, c1},
      {"6 px beside the column", StandardView::kFront, {}, {0, 0, 1.5}, 6, 0, std::nullopt},
      {"beam", StandardView::kFront, {}, {2, 0, 3}, 0, 1, b1},
      {"floor inside, from above", StandardView::kTop, {}, {2, 1, 3}, 0, 0, f1},
      {"outside the floor", StandardView::kTop, {}, {5, 1, 3}, 0, 0, std::nullopt},
      {"support under its joint", StandardView::kFront, {}, {0, 0, 0}, 0, 3, support},
      {"story L2 only: column of L1 hidden", StandardView::kFront, {2}, {0, 0, 1.5}, 0, 0, std::nullopt},
      {"story L2 only: its column", StandardView::kFront, {2}, {4, 2, 1.5}, 0, 0, c3},
      {"story L1 only: floor", StandardView::kTop, {1}, {2, 1, 3}, 0, 0, f1},
      {"story L2 only: no floor", StandardView::kTop, {2}, {2, 1, 3}, 0, 0, std::nullopt},
  };
  const Scene scene = BuildScene(Box());
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Camera camera = Fitted(scene, c.standard);
    std::vector<ScreenPoint> p;
    camera.ProjectAll(scene, p);
    const ScreenPoint at = camera.Project(c.near);
    EXPECT_EQ(Pick(scene, c.filter, p, at.x + c.dx, at.y + c.dy), c.expected);
  }
}

TEST(Viewer, PickedItemIsDescribedWithNameStorySectionAndLine) {
  const Building b = Box();
  Viewer viewer(b, 200, 100);
  viewer.ShowStandard(StandardView::kFront);
  const ScreenPoint column = viewer.camera().Project({0, 0, 1.5});
  EXPECT_EQ(viewer.DescribeAt(column.x, column.y), "柱 C1  楼层 L1  截面 C1  e2k 第 40 行");
  viewer.ShowStandard(StandardView::kTop);
  const ScreenPoint floor = viewer.camera().Project({2, 1, 3});
  EXPECT_EQ(viewer.DescribeAt(floor.x, floor.y), "楼板 F1  楼层 L1  属性 (无属性)  e2k 第 50 行");
  EXPECT_EQ(viewer.DescribeAt(1, 1), "");
}

// What the stream leaves out, item by item.
struct UnresolvedCase {
  const char* name;
  void (*change)(Building&);
  ItemKind kind;
  Category expected;
};

TEST(Scene, WhatTheStreamLeavesOutIsRed) {
  const UnresolvedCase cases[] = {
      {"column as given", [](Building&) {}, ItemKind::kMember, Category::kColumn},
      {"beam as given", [](Building& b) { b.members[0].kind = MemberKind::kBeam; }, ItemKind::kMember, Category::kBeam},
      {"brace as given", [](Building& b) { b.members[0].kind = MemberKind::kBrace; }, ItemKind::kMember, Category::kBrace},
      {"member without its end joint", [](Building& b) { b.members[0].jointJ = kNone; }, ItemKind::kMember,
       Category::kUnresolvedMember},
      {"member from a joint to itself", [](Building& b) { b.members[0].jointJ = 0; }, ItemKind::kMember,
       Category::kUnresolvedMember},
      {"section of an angle", [](Building& b) { b.members[0].section = 1; }, ItemKind::kMember,
       Category::kUnresolvedMember},
      {"section of a catalogue name", [](Building& b) { b.frameSections[0].shape = SectionShape::kOther; },
       ItemKind::kMember, Category::kUnresolvedMember},
      {"no section", [](Building& b) { b.members[0].section = kNone; }, ItemKind::kMember,
       Category::kUnresolvedMember},
      {"floor as given", [](Building&) {}, ItemKind::kShell, Category::kFloor},
      {"wall as given", [](Building& b) { b.shells[0].kind = ShellKind::kWall; }, ItemKind::kShell, Category::kWall},
      {"shell of 3 points of another kind", [](Building& b) { b.shells[0].pointCount = 3, b.shells[0].kind = ShellKind::kOther; },
       ItemKind::kShell, Category::kOtherShell},
      {"shell of 4 points of another kind", [](Building& b) { b.shells[0].kind = ShellKind::kOther; },
       ItemKind::kShell, Category::kUnresolvedShell},
      {"floor with a corner twice", [](Building& b) { b.shells[0].joints[3] = 5; }, ItemKind::kShell,
       Category::kUnresolvedShell},
      {"floor with a corner missing", [](Building& b) { b.shells[0].joints[2] = kNone; }, ItemKind::kShell,
       Category::kUnresolvedShell},
      {"floor of 5 points", [](Building& b) { b.shells[0].pointCount = 5; }, ItemKind::kShell,
       Category::kUnresolvedShell},
  };
  for (const UnresolvedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Building b = Box();
    c.change(b);
    const Scene scene = BuildScene(b);
    Category got = Category::kCount;
    for (const Segment& g : scene.segments)
      if (g.item == ItemRef{c.kind, 0}) got = g.category;
    for (const Polygon& p : scene.polygons)
      if (c.kind == ItemKind::kShell && p.shell == 0) got = p.category;
    for (const Marker& m : scene.markers)
      if (m.item == ItemRef{c.kind, 0}) got = m.category;
    EXPECT_EQ(static_cast<int>(got), static_cast<int>(c.expected));
    const bool unresolved = c.expected == Category::kUnresolvedMember || c.expected == Category::kUnresolvedShell;
    EXPECT_EQ(ColourOf(got) == kRed, unresolved);
  }
}

TEST(Scene, AMemberWithoutJointsIsDrawnWhereTheFilePlacedIt) {
  Building b = Box();
  b.members[0].jointI = b.members[0].jointJ = kNone;
  b.members[0].endI = {1, 1, 0}, b.members[0].endJ = {1, 1, 3};
  const Scene scene = BuildScene(b);
  const Segment& g = scene.segments[0];
  EXPECT_EQ(g.category, Category::kUnresolvedMember);
  EXPECT_EQ(scene.vertices[g.a].x, 1.0f);
  EXPECT_EQ(scene.vertices[g.b].z, 3.0f);
}

// Paints the box into a 200 x 100 image and reads the pixels where the
// camera puts the items.
TEST(Canvas, PaintsEachItemWhereTheProjectionPutsItInItsColour) {
  Building b = Box();
  b.members[2].section = 1;  // the column of L2 becomes red
  Viewer viewer(b, 200, 100);
  viewer.ShowStandard(StandardView::kFront);
  Image image(200, 100);
  viewer.Paint(image.canvas());
  auto at = [&](Vertex v, int dx = 0, int dy = 0) {
    const ScreenPoint p = viewer.camera().Project(v);
    return image.canvas().At(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
  };
  EXPECT_EQ(at({0, 0, 1.5}), ColourOf(Category::kColumn));
  EXPECT_EQ(at({2, 0, 3}), ColourOf(Category::kBeam));
  EXPECT_EQ(at({4, 2, 1.5}), kRed);
  EXPECT_EQ(at({2, 0, 1.5}), kBackground);
  EXPECT_EQ(at({0, 0, 0}, 0, 5), ColourOf(Category::kSupport));
  // The floor seen from above: its colour over white at alpha 96.
  viewer.ShowStandard(StandardView::kTop);
  viewer.Paint(image.canvas());
  const Colour floor = ColourOf(Category::kFloor);
  auto blend = [](Colour c, int shift) {
    const int s = (c >> shift) & 0xFF;
    return static_cast<Colour>((s * kShellAlpha + 255 * (256 - kShellAlpha)) >> 8) << shift;
  };
  EXPECT_EQ(at({2, 1, 3}), 0xFF000000 | blend(floor, 16) | blend(floor, 8) | blend(floor, 0));
  // Story L2 alone: no floor, no column of L1.
  viewer.ShowStory(2);
  viewer.Paint(image.canvas());
  EXPECT_EQ(at({2, 1, 3}), kBackground);
  EXPECT_EQ(at({0, 0, 0}, 1, 1), kBackground);
}

TEST(Canvas, CoordinatesFarOutsideTheCanvasAreClippedNotDrawnWrapped) {
  Building b = Box();
  b.joints[4] = {1e30, -1e30, 1e29, true};
  b.joints[5] = {std::numeric_limits<double>::infinity(), 0, 0, true};
  Viewer viewer(b, 64, 48);
  for (double zoom : {1.0, 1e6, 1e-6}) {
    viewer.Wheel(zoom, 3, 3);
    Image image(64, 48);
    viewer.Paint(image.canvas());
  }
  SUCCEED();
}

TEST(Viewer, KeysTakeTheStandardViewsAndTheLegendCountsTheModel) {
  const Building b = Box();
  Viewer viewer(b, 200, 100);
  EXPECT_TRUE(viewer.Key('T'));
  EXPECT_DOUBLE_EQ(viewer.camera().pitch(), Fitted(viewer.scene(), StandardView::kTop).pitch());
  EXPECT_TRUE(viewer.Key('s'));
  EXPECT_DOUBLE_EQ(viewer.camera().yaw(), Fitted(viewer.scene(), StandardView::kSide).yaw());
  EXPECT_FALSE(viewer.Key('q'));
  std::vector<std::string> legend;
  for (const LegendEntry& e : viewer.Legend()) legend.push_back(std::string(e.label) + " " + std::to_string(e.count));
  EXPECT_EQ(legend, (std::vector<std::string>{"柱 column 2", "梁 beam 1", "楼板 floor 1", "支座 support 1"}));
}

// The lines and areas the view draws in their kind's colour or red for the
// section are exactly the L and A commands of the stream, in order.
TEST(Scene, LinesAndAreasAreThoseOfTheStream) {
  for (const char* example : {"building.e2k", "frame.e2k"}) {
    SCOPED_TRACE(example);
    const Lines lines = LoadLines(std::string(CORVANE_SOURCE_DIR) + "/examples/" + example);
    MemoryLog log;
    const Building b = ImportModel(lines, log);
    const Lines stream = BuildStream(b, log);
    Lines streamLines, streamAreas;
    for (std::string_view l : stream) {
      if (l.rfind("L,", 0) == 0) streamLines.emplace_back(l);
      if (l.rfind("A,", 0) == 0) streamAreas.emplace_back(l);
    }
    const Scene scene = BuildScene(b);
    Lines viewLines, viewAreas;
    char text[96];
    for (const Segment& g : scene.segments) {
      if (g.item.kind != ItemKind::kMember || !HasLine(b.members[static_cast<size_t>(g.item.index)])) continue;
      std::snprintf(text, sizeof text, "L,%u,%u", g.a + 1, g.b + 1);
      viewLines.push_back(text);
    }
    for (const Polygon& p : scene.polygons) {
      if (p.category == Category::kUnresolvedShell) continue;
      std::string area = "A";
      for (int i = 0; i < p.count; ++i) area.append(",").append(std::to_string(p.v[i] + 1));
      viewAreas.push_back(area);
    }
    EXPECT_EQ(viewLines, streamLines);
    EXPECT_EQ(viewAreas, streamAreas);
    EXPECT_FALSE(viewLines.empty());
  }
}

// The fuzz target's view of every seed, finding and example, as the fuzz
// target runs it, here without clang.
TEST(Scene, EveryFuzzInputAndExampleIsShownWithoutFault) {
  int shown = 0;
  for (const char* folder : {"fuzz/corpus", "fuzz/regressions", "examples"}) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(CORVANE_SOURCE_DIR) + "/" + folder)) {
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      const fuzzing::Outcome outcome = fuzzing::ConvertInMemory(bytes.str());
      if (!outcome.import_error.empty()) continue;
      fuzzing::ViewInMemory(outcome.building);
      ++shown;
    }
  }
  EXPECT_GE(shown, 10);
}

}  // namespace
}  // namespace corvane::view
