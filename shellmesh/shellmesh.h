#pragma once
// The mesh of one planar region, a wall or a floor: quadrilaterals where the
// shape allows and triangles where it must, with a node at every point the
// caller requires, element edges along every segment the caller requires,
// and openings left open. Pure geometry, standard library only: it knows
// nothing of the building, the streams or the units (lengths are whatever
// the caller gives, metres in the converter).
//
// Two regions that share an edge get the same nodes along it when both are
// given the same required points on that edge: an edge between two
// neighbouring required points (or corners) is cut into the fewest equal
// pieces no longer than the size limit, whatever else the region holds.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace corvane::shellmesh {

inline constexpr std::int32_t kNoInput = -1;

struct Point3 {
  double x = 0, y = 0, z = 0;
};

// A required element edge, from one required point to another (indices into
// Region::points): a beam lying in a floor. Segments may cross each other;
// a node is made where they do.
struct Segment {
  std::int32_t from = 0;
  std::int32_t to = 0;
};

struct Region {
  // The corners in order, 3 or more, coplanar within the tolerance. Their
  // order sets the normal (right-hand rule), which every element follows.
  // A corner within the tolerance of the one kept before it (or of the
  // first, at the end) is dropped, in openings too.
  std::vector<Point3> outline;
  // Openings: polygons strictly inside the outline, apart from each other.
  std::vector<std::vector<Point3>> holes;
  // Points that must become nodes: on the outline, on an opening's edge or
  // inside the region. Points closer than the tolerance share one node (at
  // the corner or the first point's place), and a node within the
  // tolerance of an outline or opening edge is moved onto it, so that the
  // mesh's boundary is the outline exactly: a point's node lies within
  // twice the tolerance of it. A segment runs through every point within
  // the tolerance of it.
  std::vector<Point3> points;
  std::vector<Segment> segments;
  // The largest element edge length, positive.
  double maxEdge = 1;
  // Distance under which two points are the same point and a point lies on
  // a line or in the plane. 0 stands for 1e-6 of the region's size (the
  // diagonal of the box around its outline).
  double tolerance = 0;
};

enum class MeshStatus : std::int32_t {
  kMeshed,
  kNotFinite,          // a coordinate, the size limit or the tolerance is NaN or infinite
  kBadSize,            // the size limit or the tolerance is not positive
  kTooFewCorners,      // fewer than 3 distinct corners
  kNotPlanar,          // a corner, hole corner or point lies off the outline's plane
  kZeroArea,           // the outline or an opening encloses no area
  kSelfIntersecting,   // the outline's edges cross or touch
  kBadHole,            // an opening crosses or touches the outline or another opening
  kPointOutside,       // a required point lies outside the region or in an opening
  kBadSegment,         // a segment names a point that does not exist, or joins a point to itself
  kSegmentOutside,     // a segment leaves the region or crosses an opening
  kTooManyElements,    // the size limit would make more than kMaxNodes nodes
  kNotMeshable,        // a degenerate configuration the triangulation could not resolve
};

// The sentence that says why a region was not meshed ("" for kMeshed).
std::string_view Describe(MeshStatus status);

// Larger regions are refused with kTooManyElements instead of exhausting
// memory or time.
inline constexpr std::int32_t kMaxNodes = 2'000'000;

struct Node {
  Point3 position;
  // The lowest index of the required points that became this node, or
  // kNoInput for a node the mesher placed.
  std::int32_t input = kNoInput;
};

// Node indices, counter-clockwise seen from the side the outline's normal
// points to.
using Quad = std::array<std::int32_t, 4>;
using Triangle = std::array<std::int32_t, 3>;

struct ShellMesh {
  std::vector<Node> nodes;
  std::vector<Quad> quads;
  std::vector<Triangle> triangles;
  // The node of each required point, in the order of Region::points.
  std::vector<std::int32_t> pointNodes;
  // The nodes along each outline edge, from its first corner to the next,
  // both ends included: what a member on that edge must be split at.
  std::vector<std::vector<std::int32_t>> outlineEdgeNodes;
  // The nodes along each segment, from its first point to its second.
  std::vector<std::vector<std::int32_t>> segmentNodes;
};

struct MeshResult {
  MeshStatus status = MeshStatus::kMeshed;
  ShellMesh mesh;  // empty unless meshed
};

// Meshes the region. Never throws for any input (except std::bad_alloc) and
// always ends; the same input gives the same mesh, node for node.
MeshResult MeshRegion(const Region& region);

// Figures of element shape. The aspect ratio of an element is its longest
// edge over its shortest (1 for a square or an equilateral triangle).
struct MeshQuality {
  double worstAspectRatio = 0;
  double meanAspectRatio = 0;
  double smallestAngle = 0;  // degrees, over every corner of every element
  double largestAngle = 0;   // degrees
  std::int32_t quads = 0;
  std::int32_t triangles = 0;
};

MeshQuality MeasureQuality(const ShellMesh& mesh);

}  // namespace corvane::shellmesh
