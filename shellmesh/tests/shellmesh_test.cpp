// The region mesher on tables of walls and floors, each checked by the
// properties every mesh must have (MeshFaults) and by its counts of
// elements; then the inputs it must refuse, each with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "mesh_checks.h"
#include "shellmesh/shellmesh.h"

namespace corvane::shellmesh {
namespace {

// Counterclockwise seen from +z when x0 < x1 and y0 < y1. The order fixes the edge numbers that
// tests below rely on: 0 bottom, 1 right, 2 top, 3 left.
std::vector<Point3> Rectangle(double x0, double y0, double x1, double y1) {
  return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}

// Leaves the tolerance at its default; a case that needs another sets it on the region itself.
Region Floor(std::vector<Point3> outline, double size) {
  Region region;
  region.outline = std::move(outline);
  region.maxEdge = size;
  return region;
}

// Works on its own copy, so kFloor can be passed again and again. The three lists replace what the
// region had, so a list left out ends up empty. Segments name their ends by index into points.
Region With(Region region, std::vector<Point3> points, std::vector<Segment> segments = {},
            std::vector<std::vector<Point3>> holes = {}) {
  region.points = std::move(points);
  region.segments = std::move(segments);
  region.holes = std::move(holes);
  return region;
}

// No count of elements can be negative, so this cannot be mistaken for an expected count; 0 is a
// real expectation.
constexpr std::int32_t kAny = -1;

// A case's name as a test name: its letters and digits.
std::string CaseName(const char* name) {
  std::string kept;
  for (const char* p = name; *p; ++p) {
    // The cast matters: std::isalnum is undefined for a negative char. "6 x 4 floor, size 0.7"
    // becomes "6x4floorsize07".
    if (std::isalnum(static_cast<unsigned char>(*p))) kept += *p;
  }
  return kept;
}

// One row of the table of regions that must mesh. The counts are pinned only where the shape
// settles them; the other rows rely on MeshFaults.
struct MeshCase {
  const char* name;
  Region region;
  std::int32_t quads;      // kAny when not pinned down
  std::int32_t triangles;  // kAny when not pinned down
};

const Region kFloor = Floor(Rectangle(0, 0, 6, 4), 1);
// A 6 by 6 square without its upper right 3 by 3 quarter: area 36 - 9 = 27, with the inward corner
// at (3, 3).
const std::vector<Point3> kLShape = {{0, 0, 0}, {6, 0, 0}, {6, 3, 0}, {3, 3, 0}, {3, 6, 0}, {0, 6, 0}};

// Serves both MeshedRegion and SameInputSameMesh, so a row added here is tested by both. Names
// must still differ once CaseName has dropped spaces and punctuation, since test names in a suite
// must be unique.
std::vector<MeshCase> AllMeshCases() {
  // Pinned counts follow from cutting each side into the fewest equal parts within the size. Size
  // 0.7 cuts 6 into 9 and 4 into 6, so 54 quads. Points at 2.5 on opposite edges cut 6 into 3 + 4
  // parts, so 7 x 4 = 28. The parallelogram's slanted side is sqrt(17), about 4.12, so 5 parts and
  // 6 x 5 = 30. The skew wall is 5 long and 3 high, so 15. The opening on the grid takes 4 squares
  // from 24.
  return {
      {"6 x 4 floor, size 1", kFloor, 24, 0},
      {"6 x 4 floor, size 0.7", Floor(Rectangle(0, 0, 6, 4), 0.7), 54, 0},
      {"6 x 4 floor, size 10: one element", Floor(Rectangle(0, 0, 6, 4), 10), 1, 0},
      {"clockwise outline: elements follow it", Floor({{0, 0, 0}, {0, 4, 0}, {6, 4, 0}, {6, 0, 0}}, 1), 24, 0},
      {"a beam framing into one edge", With(kFloor, {{2.5, 0, 0}}), kAny, kAny},
      {"beams framing into two edges", With(kFloor, {{2.5, 0, 0}, {6, 1.7, 0}, {0.4, 4, 0}}), kAny, kAny},
      {"matching nodes on opposite edges", With(kFloor, {{2.5, 0, 0}, {2.5, 4, 0}}), 28, 0},
      {"a beam across on the grid", With(kFloor, {{0, 2, 0}, {6, 2, 0}}, {{0, 1}}), 24, 0},
      {"a beam across off the grid", With(kFloor, {{0, 2.35, 0}, {6, 2.35, 0}}, {{0, 1}}), kAny, kAny},
      {"a diagonal beam", With(kFloor, {{0, 0, 0}, {6, 4, 0}}, {{0, 1}}), kAny, kAny},
      {"two crossing beams", With(kFloor, {{0, 0, 0}, {6, 4, 0}, {0, 4, 0}, {6, 0, 0}}, {{0, 1}, {2, 3}}),
       kAny, kAny},
      {"a beam inside, ending short of the edges", With(kFloor, {{1.2, 1.3, 0}, {4.6, 2.9, 0}}, {{0, 1}}), kAny,
       kAny},
      {"a beam along part of an edge", With(kFloor, {{1, 0, 0}, {4.5, 0, 0}}, {{0, 1}}), kAny, kAny},
      {"a column inside", With(kFloor, {{3.3, 1.7, 0}}), kAny, kAny},
      {"the same point twice", With(kFloor, {{3, 2, 0}, {3, 2, 0}}), 24, 0},
      {"a rectangular opening on the grid", With(kFloor, {}, {}, {Rectangle(2, 1, 4, 3)}), 20, 0},
      {"an opening off the grid", With(kFloor, {}, {}, {Rectangle(2.3, 1.2, 3.7, 2.9)}), kAny, kAny},
      {"two openings", With(kFloor, {}, {}, {Rectangle(0.5, 0.5, 1.5, 1.5), Rectangle(3.2, 1.1, 5.1, 3.3)}), kAny,
       kAny},
      {"a beam framing an opening",
       With(kFloor, {{2.3, 0, 0}, {2.3, 1.2, 0}}, {{0, 1}}, {Rectangle(2.3, 1.2, 3.7, 2.9)}), kAny, kAny},
      {"a triangle", Floor({{0, 0, 0}, {5, 0, 0}, {0, 3, 0}}, 1), kAny, kAny},
      {"a thin triangle", Floor({{0, 0, 0}, {10, 0, 0}, {10, 0.3, 0}}, 1), kAny, kAny},
      {"a triangle with a corner on an edge, within the size",  // not one quadrilateral with a straight corner
       Floor({{-6.375, 4, 0}, {-4.1875, 0, 0}, {-0.0625, 0, 0}, {0, 0, 0}}, 8.21875), 0, 2},
      {"an L-shaped floor", Floor(kLShape, 1), 27, 0},
      {"an L-shaped floor, size 0.8", Floor(kLShape, 0.8), kAny, kAny},
      {"a floor with a corner on an edge", Floor({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {6, 4, 0}, {0, 4, 0}}, 1), 24, 0},
      {"a parallelogram", Floor({{0, 0, 0}, {6, 0, 0}, {7, 4, 0}, {1, 4, 0}}, 1), 30, 0},
      {"a trapezium", Floor({{0, 0, 0}, {6, 0, 0}, {5, 4, 0}, {1, 4, 0}}, 1), kAny, kAny},
      {"a twelve-sided floor",
       Floor({{5, 0, 0}, {4.33, 2.5, 0}, {2.5, 4.33, 0}, {0, 5, 0}, {-2.5, 4.33, 0}, {-4.33, 2.5, 0}, {-5, 0, 0},
              {-4.33, -2.5, 0}, {-2.5, -4.33, 0}, {0, -5, 0}, {2.5, -4.33, 0}, {4.33, -2.5, 0}},
             1),
       kAny, kAny},
      {"a wall in a skew vertical plane", Floor({{0, 0, 0}, {3, 4, 0}, {3, 4, 3}, {0, 0, 3}}, 1), 15, 0},
      {"a wall with a door and a beam framing in",
       With(Floor({{0, 0, 10}, {0, 7, 10}, {0, 7, 13.2}, {0, 0, 13.2}}, 0.5), {{0, 3.5, 13.2}}, {},
            {{{0, 1, 10.5}, {0, 2, 10.5}, {0, 2, 12.6}, {0, 1, 12.6}}}),
       kAny, kAny},
      {"a sloped roof", Floor({{0, 0, 3}, {8, 0, 3}, {8, 5, 5.5}, {0, 5, 5.5}}, 1.25), kAny, 0},
      {"a floor far from the origin", Floor(Rectangle(1e5, 2e5, 1e5 + 6, 2e5 + 4), 1), 24, 0},
  };
}

class MeshedRegion : public testing::TestWithParam<MeshCase> {};

// Takes one row through the mesher, then MeshFaults, then the pinned counts.
TEST_P(MeshedRegion, HasEveryProperty) {
  const MeshCase& c = GetParam();
  const MeshResult result = MeshRegion(c.region);
  // Stops here on a refusal, since the checks below need a mesh; the message gives the mesher's
  // reason.
  ASSERT_EQ(result.status, MeshStatus::kMeshed) << Describe(result.status);
  // One failure for each fault, so that a single run shows them all.
  for (const std::string& fault : MeshFaults(c.region, result.mesh)) ADD_FAILURE() << fault;
  const MeshQuality quality = MeasureQuality(result.mesh);
  if (c.quads != kAny) {
    EXPECT_EQ(quality.quads, c.quads);
  }
  if (c.triangles != kAny) {
    EXPECT_EQ(quality.triangles, c.triangles);
  }
  // Printed for comparison between runs; nothing is asserted on the aspect ratios or angles.
  std::cout << "[quality] " << c.name << ": " << quality.quads << " quads, " << quality.triangles
            << " triangles, aspect worst " << quality.worstAspectRatio << " mean " << quality.meanAspectRatio
            << ", angles " << quality.smallestAngle << " to " << quality.largestAngle << "\n";
}

// Without the name function the tests would be numbered by their place in the table, and a new row
// would shift the numbers after it.
INSTANTIATE_TEST_SUITE_P(Table, MeshedRegion, testing::ValuesIn(AllMeshCases()),
                         [](const testing::TestParamInfo<MeshCase>& p) { return CaseName(p.param.name); });

// A region that must not be meshed, and the one status that must come back for it.
struct RefusedCase {
  const char* name;
  Region region;
  MeshStatus status;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Where a region breaks more than one rule, its row also fixes which reason is given. The bow tie
// of equal halves crosses itself, but its signed areas, -2 and +2, cancel, so kZeroArea is
// expected; the uneven one keeps a net area of 3 and must give kSelfIntersecting. An infinite size
// counts as kNotFinite, not kBadSize.
std::vector<RefusedCase> AllRefusedCases() {
  using enum MeshStatus;
  // Floor has no parameter for the tolerance, so these two cases are changed copies of kFloor.
  Region negativeTolerance = kFloor;
  negativeTolerance.tolerance = -1;
  Region nanTolerance = kFloor;
  nanTolerance.tolerance = kNaN;
  // Some rows need a second look. Coordinates of 1e300 are finite, but their products overflow to
  // infinity. The segment along the notch has both ends on corners of the L, yet its middle (4.5,
  // 4.5) lies outside. A 100 by 100 floor at size 1e-4 would need a million parts a side, so 1e12
  // squares, more than a 32-bit index can number.
  return {
      {"two corners", Floor({{0, 0, 0}, {1, 0, 0}}, 1), kTooFewCorners},
      {"no corners", Floor({}, 1), kTooFewCorners},
      {"three corners, two the same", Floor({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 1), kTooFewCorners},
      {"a corner repeated at the end", Floor({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 1), kTooFewCorners},
      {"collinear corners", Floor({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1), kZeroArea},
      {"a NaN corner", Floor({{0, 0, 0}, {kNaN, 0, 0}, {1, 1, 0}}, 1), kNotFinite},
      {"an infinite point", With(kFloor, {{kInfinity, 0, 0}}), kNotFinite},
      {"an infinite size", Floor(Rectangle(0, 0, 6, 4), kInfinity), kNotFinite},
      {"a NaN size", Floor(Rectangle(0, 0, 6, 4), kNaN), kNotFinite},
      {"a NaN tolerance", nanTolerance, kNotFinite},
      {"huge coordinates", Floor(Rectangle(-1e300, -1e300, 1e300, 1e300), 1), kNotFinite},
      {"a zero size", Floor(Rectangle(0, 0, 6, 4), 0), kBadSize},
      {"a negative size", Floor(Rectangle(0, 0, 6, 4), -1), kBadSize},
      {"a negative tolerance", negativeTolerance, kBadSize},
      {"a warped outline", Floor({{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5}, {0, 1, 0}}, 1), kNotPlanar},
      {"a point off the plane", With(kFloor, {{3, 2, 0.1}}), kNotPlanar},
      {"a bow tie of equal halves", Floor({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}, 1), kZeroArea},
      {"a bow tie", Floor({{0, 0, 0}, {3, 3, 0}, {3, 0, 0}, {0, 1, 0}}, 1), kSelfIntersecting},
      {"an outline touching itself",
       Floor({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 0, 0}, {0, 4, 0}}, 1), kSelfIntersecting},
      {"a point outside", With(kFloor, {{7, 2, 0}}), kPointOutside},
      {"a point in the notch of an L", With(Floor(kLShape, 1), {{5, 5, 0}}), kPointOutside},
      {"a point in an opening", With(kFloor, {{3, 2, 0}}, {}, {Rectangle(2, 1, 4, 3)}), kPointOutside},
      {"an opening across the outline", With(kFloor, {}, {}, {Rectangle(5, 1, 7, 3)}), kBadHole},
      {"an opening touching the outline", With(kFloor, {}, {}, {Rectangle(4, 1, 6, 3)}), kBadHole},
      {"an opening outside", With(kFloor, {}, {}, {Rectangle(8, 1, 9, 3)}), kBadHole},
      {"overlapping openings", With(kFloor, {}, {}, {Rectangle(1, 1, 3, 3), Rectangle(2, 2, 4, 3.5)}), kBadHole},
      {"an opening inside another", With(kFloor, {}, {}, {Rectangle(1, 0.5, 5, 3.5), Rectangle(2, 1, 3, 2)}),
       kBadHole},
      {"an opening of two corners", With(kFloor, {}, {}, {{{1, 1, 0}, {2, 2, 0}}}), kBadHole},
      {"a flat opening", With(kFloor, {}, {}, {{{1, 1, 0}, {2, 1, 0}, {3, 1, 0}}}), kZeroArea},
      {"a segment to a missing point", With(kFloor, {{1, 1, 0}}, {{0, 1}}), kBadSegment},
      {"a segment to a negative point", With(kFloor, {{1, 1, 0}}, {{-1, 0}}), kBadSegment},
      {"a segment from a point to itself", With(kFloor, {{1, 1, 0}}, {{0, 0}}), kBadSegment},
      {"a segment between two equal points", With(kFloor, {{1, 1, 0}, {1, 1, 0}}, {{0, 1}}), kBadSegment},
      {"a segment across an opening", With(kFloor, {{0, 2, 0}, {6, 2, 0}}, {{0, 1}}, {Rectangle(2, 1, 4, 3)}),
       kSegmentOutside},
      {"a segment across the notch of an L", With(Floor(kLShape, 1), {{5, 2, 0}, {2, 5, 0}}, {{0, 1}}),
       kSegmentOutside},
      {"a segment outside along the notch", With(Floor(kLShape, 1), {{6, 3, 0}, {3, 6, 0}}, {{0, 1}}),
       kSegmentOutside},
      {"a size far too small", Floor(Rectangle(0, 0, 100, 100), 1e-4), kTooManyElements},
      {"a long thin strip at a tiny size", Floor(Rectangle(0, 0, 1e4, 1), 1e-3), kTooManyElements},
  };
}

class RefusedRegion : public testing::TestWithParam<RefusedCase> {};

// The three checks are independent, so none stops the test: the status must match, no nodes may be
// left in the result, and the status must have a text.
TEST_P(RefusedRegion, SaysWhy) {
  const RefusedCase& c = GetParam();
  const MeshResult result = MeshRegion(c.region);
  EXPECT_EQ(result.status, c.status) << Describe(result.status);
  EXPECT_TRUE(result.mesh.nodes.empty());
  EXPECT_FALSE(Describe(result.status).empty());
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedRegion, testing::ValuesIn(AllRefusedCases()),
                         [](const testing::TestParamInfo<RefusedCase>& p) { return CaseName(p.param.name); });

TEST(MeshRegion, FullGridOfSquaresKeepsItsNodesInRows) {
  // The 6 x 4 floor: 7 x 5 nodes, each quad a unit square.
  const MeshResult result = MeshRegion(kFloor);
  ASSERT_EQ(result.status, MeshStatus::kMeshed);
  EXPECT_EQ(result.mesh.nodes.size(), 35u);
  const MeshQuality quality = MeasureQuality(result.mesh);
  // A worst ratio of 1 leaves no element longer one way than the other.
  EXPECT_DOUBLE_EQ(quality.worstAspectRatio, 1);
  // A quadrilateral's angles sum to 360, so if the smallest is 90 they are all 90.
  EXPECT_DOUBLE_EQ(quality.smallestAngle, 90);
}

// Points 0 and 2 are the same place on an edge, point 1 lies inside, and point 3 is the outline's
// corner (6, 4). pointNodes must have an entry for each of the four, in the order given.
TEST(MeshRegion, RequiredPointsKeepTheirIndexAndExactPlace) {
  const Region region = With(kFloor, {{2.5, 0, 0}, {3.3, 1.7, 0}, {2.5, 0, 0}, {6, 4, 0}});
  const MeshResult result = MeshRegion(region);
  ASSERT_EQ(result.status, MeshStatus::kMeshed);
  const std::vector<std::int32_t>& nodes = result.mesh.pointNodes;
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(nodes[0], nodes[2]);  // the same point twice is one node, named by its first index
  EXPECT_EQ(result.mesh.nodes[static_cast<std::size_t>(nodes[0])].input, 0);
  EXPECT_EQ(result.mesh.nodes[static_cast<std::size_t>(nodes[1])].input, 1);
  EXPECT_EQ(result.mesh.nodes[static_cast<std::size_t>(nodes[3])].input, 3);  // a corner given as a point
  // Compared exactly, not nearly: the node must carry the coordinate as it was given.
  EXPECT_EQ(result.mesh.nodes[static_cast<std::size_t>(nodes[1])].position.x, 3.3);
  // Four points at three places make three named nodes; the rest must carry kNoInput.
  std::int32_t named = 0;
  for (const Node& n : result.mesh.nodes) named += n.input != kNoInput ? 1 : 0;
  EXPECT_EQ(named, 3);
}

TEST(MeshRegion, EdgeAndSegmentNodesRunInOrder) {
  // The segment {2, 1} runs from x = 6 back to x = 0, against the order of its points, so a list
  // sorted by index or by x would show.
  const Region region = With(kFloor, {{2.5, 0, 0}, {0, 2.35, 0}, {6, 2.35, 0}}, {{2, 1}});
  const MeshResult result = MeshRegion(region);
  ASSERT_EQ(result.status, MeshStatus::kMeshed);
  const ShellMesh& mesh = result.mesh;
  ASSERT_EQ(mesh.outlineEdgeNodes.size(), 4u);
  const auto x = [&](std::int32_t node) { return mesh.nodes[static_cast<std::size_t>(node)].position.x; };
  // The bottom edge: cut at 2.5, then into parts of at most 1.
  std::vector<double> bottom;
  for (const std::int32_t n : mesh.outlineEdgeNodes[0]) bottom.push_back(x(n));
  // 2.5 is cut into 3 parts of 0.833 and the other 3.5 into 4 parts of 0.875, which makes 8 nodes
  // with both ends.
  const std::vector<double> expected{0, 2.5 / 3, 5.0 / 3, 2.5, 2.5 + 3.5 / 4, 2.5 + 7.0 / 4, 2.5 + 10.5 / 4, 6};
  ASSERT_EQ(bottom.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(bottom[i], expected[i], 1e-12) << i;
  ASSERT_EQ(mesh.segmentNodes.size(), 1u);
  EXPECT_EQ(mesh.segmentNodes[0].front(), mesh.pointNodes[2]);
  EXPECT_EQ(mesh.segmentNodes[0].back(), mesh.pointNodes[1]);
  // A length of 6 at size 1 is 6 parts, so 7 nodes.
  EXPECT_EQ(mesh.segmentNodes[0].size(), 7u);
}

TEST(MeshRegion, NeighboursGetTheSameNodesOnTheirSharedEdge) {
  // Two floors side by side, given the same beam end on their shared edge,
  // and meshed to different sizes: their nodes along x = 6 must coincide.
  const std::vector<Point3> beamEnd = {{6, 1.5, 0}};
  const MeshResult west = MeshRegion(With(Floor(Rectangle(0, 0, 6, 4), 1), beamEnd));
  MeshResult east = MeshRegion(With(Floor(Rectangle(6, 0, 10.5, 4), 1), beamEnd));
  ASSERT_EQ(west.status, MeshStatus::kMeshed);
  ASSERT_EQ(east.status, MeshStatus::kMeshed);
  // The y values along one outline edge, turned round on request. The shared edge is edge 1 of the
  // west floor, running up, and edge 3 of the east one, running down, so one list has to be
  // reversed.
  const auto ys = [](const ShellMesh& mesh, std::size_t edge, bool reversed) {
    std::vector<double> values;
    for (const std::int32_t n : mesh.outlineEdgeNodes[edge]) values.push_back(mesh.nodes[static_cast<std::size_t>(n)].position.y);
    if (reversed) std::reverse(values.begin(), values.end());
    return values;
  };
  // Exact equality: both floors cut the edge at 1.5 into 2 and 3 parts, from opposite ends, and
  // must arrive at the same doubles.
  EXPECT_EQ(ys(west.mesh, 1, false), ys(east.mesh, 3, true));
}

// Equal means the same nodes and elements in the same order, not just the same shape. The sizes
// are compared first, so the loop can index both node lists.
bool SameMesh(const ShellMesh& a, const ShellMesh& b) {
  if (a.nodes.size() != b.nodes.size() || a.quads != b.quads || a.triangles != b.triangles ||
      a.pointNodes != b.pointNodes || a.segmentNodes != b.segmentNodes || a.outlineEdgeNodes != b.outlineEdgeNodes) {
    return false;
  }
  for (std::size_t i = 0; i < a.nodes.size(); ++i) {
    // Compares bytes, which is stricter than ==: 0.0 and -0.0 count as different.
    if (std::memcmp(&a.nodes[i].position, &b.nodes[i].position, sizeof(Point3)) != 0 ||
        a.nodes[i].input != b.nodes[i].input) {
      return false;
    }
  }
  return true;
}

// Meshes each row twice in one process, so a result that depended on state left by the first run
// would differ.
TEST(MeshRegion, SameInputSameMesh) {
  for (const MeshCase& c : AllMeshCases()) {
    // Adds the row's name to a failure, since one test covers the whole table.
    SCOPED_TRACE(c.name);
    const MeshResult first = MeshRegion(c.region);
    const MeshResult second = MeshRegion(c.region);
    EXPECT_TRUE(SameMesh(first.mesh, second.mesh));
  }
}

// With no elements there is nothing to average or compare, and the figures checked here must come
// out as 0.
TEST(MeasureQuality, OfAnEmptyMesh) {
  const MeshQuality quality = MeasureQuality({});
  EXPECT_EQ(quality.quads, 0);
  EXPECT_EQ(quality.triangles, 0);
  EXPECT_EQ(quality.worstAspectRatio, 0);
}

TEST(MeasureQuality, OfARightTriangleAndARectangle) {
  ShellMesh mesh;
  // Nodes 0 to 3 are a 2 by 1 rectangle; node 4 extends its base to x = 4 for the triangle, which
  // has legs 2 and 1 and its right angle at node 1.
  mesh.nodes = {{{0, 0, 0}}, {{2, 0, 0}}, {{2, 1, 0}}, {{0, 1, 0}}, {{4, 0, 0}}};
  mesh.quads = {{0, 1, 2, 3}};
  mesh.triangles = {{1, 4, 2}};
  const MeshQuality quality = MeasureQuality(mesh);
  // The triangle is the worse of the two: longest side sqrt(5) over shortest 1, about 2.236,
  // against 2 / 1 for the rectangle.
  EXPECT_DOUBLE_EQ(quality.worstAspectRatio, std::sqrt(5.0) / 1);
  // Each element weighs the same whatever its area: (2 + 2.236) / 2 is about 2.118.
  EXPECT_DOUBLE_EQ(quality.meanAspectRatio, (2 + std::sqrt(5.0)) / 2);
  // The angle at node 4, atan(1 / 2) in degrees.
  EXPECT_NEAR(quality.smallestAngle, 26.565051177, 1e-8);
  EXPECT_DOUBLE_EQ(quality.largestAngle, 90);
}

}  // namespace
}  // namespace corvane::shellmesh
