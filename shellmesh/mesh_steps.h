#pragma once
// The steps of the region mesher after the plane is found, each reading and
// extending one Problem. Internal to the region mesher.
#include <cstdint>
#include <optional>
#include <vector>

#include "shellmesh/plane.h"
#include "shellmesh/shellmesh.h"
#include "shellmesh/triangulation.h"

namespace corvane::shellmesh::detail {

// A vertex that the mesh must hold: a corner, a required point, a crossing
// of segments or a point that cuts an edge into equal parts.
struct Vertex {
  Vec2 at;
  Point3 position;
  std::int32_t input = kNoInput;
};

// An outline edge, an opening's edge or a segment, with the vertices along
// it once cut, from its start to its end.
struct Line {
  std::int32_t from = 0, to = 0;  // vertices
  EdgeKind kind = EdgeKind::kBoundary;
  std::vector<std::int32_t> along;
};

struct Problem {
  const Region& region;
  std::vector<Point3> outline;  // without repeated corners
  Plane plane;
  double tolerance = 0;

  std::vector<Vec2> outline2;
  std::vector<std::vector<Vec2>> holes2;
  double area = 0;  // of the region, openings taken out

  std::vector<Vertex> vertices;  // the outline's and openings' corners first
  std::size_t cornerCount = 0;
  std::vector<std::int32_t> pointVertices;  // of each required point
  // Outline edges first, then each opening's edges, then the segments.
  std::vector<Line> lines;
  std::size_t outlineLines = 0;
  std::size_t boundaryLines = 0;  // outline and opening edges
};

// Steps 1 and 2: the openings, points and segments checked and made
// vertices and lines.
MeshStatus CheckRegion(Problem& problem);

// Step 3: every line cut at the vertices on it, and then into equal parts.
MeshStatus CutLines(Problem& problem);

// The shortcut for a convex quadrilateral with nothing inside whose opposite
// edges have as many parts; nullopt when it does not apply.
std::optional<ShellMesh> StructuredMesh(const Problem& problem);

// Steps 4 to 6.
MeshResult FreeMesh(const Problem& problem);

// 1 for a rectangle, falling to 0 as a corner reaches 0 or 180 degrees.
double QuadQuality(Vec2 a, Vec2 b, Vec2 c, Vec2 d);

// Quadrilaterals are made only with every corner between 45 and 135
// degrees, well inside the corner angles at which ANSYS's shape checks
// start to warn; two triangles serve better than anything flatter.
inline constexpr double kLeastQuadQuality = 0.5;

// Whether a point lies inside the region (or on its boundary).
bool InsideRegion(const Problem& problem, Vec2 p);

}  // namespace corvane::shellmesh::detail
