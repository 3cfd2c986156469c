#pragma once
// A constrained Delaunay triangulation in the plane, built point by point
// (Lawson's flips) inside a triangle that encloses everything, with required
// edges recovered by flipping the edges that cross them. Internal to the
// region mesher.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace corvane::shellmesh::detail {

struct Vec2 {
  double x = 0, y = 0;
};

// The sign of the turn a -> b -> c: +1 left, -1 right, 0 when the points are
// collinear within the rounding of the computation.
int Turn(Vec2 a, Vec2 b, Vec2 c);

// What an edge is to the region: free (the mesher's own), a required segment
// inside the region, or part of the outline or an opening's edge.
enum class EdgeKind : std::uint8_t { kFree, kSegment, kBoundary };

struct Face {
  std::array<std::int32_t, 3> v{};  // counter-clockwise
  // n[i] is the face across the edge opposite v[i], -1 on the hull.
  std::array<std::int32_t, 3> n{-1, -1, -1};
  std::array<EdgeKind, 3> kind{EdgeKind::kFree, EdgeKind::kFree, EdgeKind::kFree};
  bool inside = false;  // set by MarkInside, kept through later splits and flips
};

// An edge as a face and the index of the vertex opposite it there.
struct EdgeRef {
  std::int32_t face = -1;
  int opposite = 0;
};

class Triangulation {
 public:
  // Vertices 0 to 2 are the enclosing triangle's corners, around the box
  // from lo to hi.
  Triangulation(Vec2 lo, Vec2 hi);

  const std::vector<Vec2>& Vertices() const { return vertices_; }
  const std::vector<Face>& Faces() const { return faces_; }
  static bool IsEnclosing(std::int32_t vertex) { return vertex < 3; }

  // Adds a point inside the box before any edge is constrained. Returns its
  // vertex, or nullopt if it could not be placed.
  std::optional<std::int32_t> Insert(Vec2 p);

  // Makes a-b an edge of the given kind. False when a vertex lies on the
  // segment between them or the flips do not converge.
  bool Constrain(std::int32_t a, std::int32_t b, EdgeKind kind);

  // Sets every face's inside flag: inside the outline and not in an opening,
  // counted by the boundary edges crossed from the enclosing triangle.
  void MarkInside();

  // Inserts the midpoint of a free edge and restores the Delaunay property.
  // Returns the new vertex.
  std::optional<std::int32_t> SplitEdge(EdgeRef edge);

  std::optional<EdgeRef> FindEdge(std::int32_t a, std::int32_t b) const;

  // Flips away inside faces whose corners lie on one line within the
  // tolerance (a point rounded onto a segment between two others), across
  // their longest edge. False if one remains.
  bool FlipFlatFaces(double tolerance);

 private:
  std::int32_t Locate(Vec2 p) const;
  std::int32_t AddFace(const Face& face);
  void Relink(std::int32_t face, std::int32_t from, std::int32_t to);
  void Flip(std::int32_t face, int opposite);
  bool Legalize(std::vector<std::pair<std::int32_t, int>> stack);
  bool IsDelaunay(std::int32_t face, int opposite) const;
  void SetKind(EdgeRef edge, EdgeKind kind);
  std::int32_t InsertInFace(std::int32_t face, Vec2 p);
  std::optional<std::int32_t> InsertOnEdge(EdgeRef edge, Vec2 p);
  void Touch(std::int32_t face);

  std::vector<Vec2> vertices_;
  std::vector<Face> faces_;
  std::vector<std::int32_t> vertexFace_;  // a face holding each vertex
  std::int32_t lastFace_ = 0;
};

}  // namespace corvane::shellmesh::detail
