// Steps 1 to 3 of the region mesher: the region checked, its vertices and
// lines made, the lines cut into parts.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <utility>

#include "shellmesh/mesh_steps.h"

namespace corvane::shellmesh::detail {
namespace {

// The diagonal of the box around the polygon. It starts from corner 0, so the polygon must not be
// empty.
double Extent(const std::vector<Vec2>& polygon) {
  Vec2 lo = polygon[0], hi = polygon[0];
  for (const Vec2 p : polygon) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Distance(lo, hi);
}

// Tests each edge of one polygon against each edge of the other, the modulo closing both rings.
// One polygon lying wholly inside the other gives false, so CheckHoles tests containment
// separately.
bool PolygonsMeet(const std::vector<Vec2>& a, const std::vector<Vec2>& b, double tolerance) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) {
      if (SegmentsMeet(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()], tolerance)) return true;
    }
  }
  return false;
}

// Covers the edges of the outline and of the openings gathered so far in holes2. InsidePolygon may
// go either way for a point on an edge, so this test settles those cases.
bool OnBoundary(const Problem& problem, Vec2 p) {
  const auto near = [&](const std::vector<Vec2>& polygon) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      if (Project(p, polygon[i], polygon[(i + 1) % polygon.size()]).distance <= problem.tolerance) return true;
    }
    return false;
  };
  return near(problem.outline2) || std::any_of(problem.holes2.begin(), problem.holes2.end(), near);
}

// The vertex at p: an existing one within the tolerance, or a new one.
std::int32_t AddVertex(Problem& problem, Vec2 at, Point3 position, std::int32_t input) {
  // The first vertex within the tolerance wins and keeps its place, so a required point near a
  // corner takes over the corner's position.
  for (std::size_t i = 0; i < problem.vertices.size(); ++i) {
    Vertex& v = problem.vertices[i];
    if (Distance(v.at, at) <= problem.tolerance) {
      // Only an unset input is filled in. CheckRegion adds the points in ascending order, so the
      // lowest index stays on a shared vertex.
      if (input != kNoInput && v.input == kNoInput) v.input = input;
      return static_cast<std::int32_t>(i);
    }
  }
  problem.vertices.push_back({at, position, input});
  return static_cast<std::int32_t>(problem.vertices.size() - 1);
}

void AddPolygonLines(Problem& problem, const std::vector<Point3>& corners, const std::vector<Vec2>& at) {
  std::vector<std::int32_t> made;
  for (std::size_t i = 0; i < corners.size(); ++i) made.push_back(AddVertex(problem, at[i], corners[i], kNoInput));
  for (std::size_t i = 0; i < made.size(); ++i) {
    problem.lines.push_back({made[i], made[(i + 1) % made.size()], EdgeKind::kBoundary, {}});
  }
}

// Checks each opening against the outline and the openings accepted before it. Only when all have
// passed is their area taken off and their lines added.
MeshStatus CheckHoles(Problem& problem, double extent) {
  double holeArea = 0;
  std::vector<std::vector<Point3>> holes;
  for (const std::vector<Point3>& raw : problem.region.holes) {
    std::vector<Point3> hole = DropRepeats(raw, problem.tolerance);
    if (hole.size() < 3) return MeshStatus::kBadHole;
    std::vector<Vec2> at;
    for (const Point3& p : hole) {
      if (std::abs(problem.plane.Offset(p)) > problem.tolerance) return MeshStatus::kNotPlanar;
      at.push_back(problem.plane.To2(p));
    }
    // An opening may run either way round, so its signed area can be negative.
    const double area = std::abs(DoubleArea(at)) / 2;
    // The limit is a strip of the tolerance's width along the outline's extent: with a tolerance
    // of 0.001 and an extent of 5, the area must exceed 0.005. The negated comparison also refuses
    // NaN.
    if (!(area > problem.tolerance * extent)) return MeshStatus::kZeroArea;
    // Once no edges meet, the opening is wholly inside or wholly outside the outline, so testing
    // one corner is enough.
    if (SelfIntersecting(at, problem.tolerance) || PolygonsMeet(at, problem.outline2, problem.tolerance) ||
        !InsidePolygon(at[0], problem.outline2)) {
      return MeshStatus::kBadHole;
    }
    // Either opening could contain the other without their edges meeting, so one corner of each is
    // tested against the other.
    for (const std::vector<Vec2>& other : problem.holes2) {
      if (PolygonsMeet(at, other, problem.tolerance) || InsidePolygon(at[0], other) ||
          InsidePolygon(other[0], at)) {
        return MeshStatus::kBadHole;
      }
    }
    holeArea += area;
    problem.holes2.push_back(std::move(at));
    holes.push_back(std::move(hole));
  }
  problem.area -= holeArea;
  for (std::size_t h = 0; h < holes.size(); ++h) AddPolygonLines(problem, holes[h], problem.holes2[h]);
  return MeshStatus::kMeshed;
}

// Solves for the fraction t along p-q at which the line r-s is reached. The divisor is zero for
// parallel lines, so call it only for segments known to cross. For p (0,0), q (4,0), r (1,-1), s
// (1,1), t is 2 / 8 = 0.25 and the result (1,0).
Vec2 Crossing(Vec2 p, Vec2 q, Vec2 r, Vec2 s) {
  const double dx = q.x - p.x, dy = q.y - p.y, ex = s.x - r.x, ey = s.y - r.y;
  const double t = ((r.x - p.x) * ey - (r.y - p.y) * ex) / (dx * ey - dy * ex);
  return {p.x + t * dx, p.y + t * dy};
}

// Needs pointVertices and boundaryLines filled in. The segments become lines after the boundary
// lines, and only then are their mutual crossings made into vertices.
MeshStatus AddSegments(Problem& problem) {
  const auto at = [&](std::int32_t v) { return problem.vertices[static_cast<std::size_t>(v)].at; };
  const std::size_t first = problem.lines.size();
  for (const Segment& s : problem.region.segments) {
    const auto count = static_cast<std::int32_t>(problem.region.points.size());
    if (s.from < 0 || s.to < 0 || s.from >= count || s.to >= count) return MeshStatus::kBadSegment;
    const std::int32_t a = problem.pointVertices[static_cast<std::size_t>(s.from)];
    const std::int32_t b = problem.pointVertices[static_cast<std::size_t>(s.to)];
    // Two different points closer than the tolerance share a vertex, so this catches more than
    // equal indices.
    if (a == b) return MeshStatus::kBadSegment;
    for (std::size_t i = 0; i < problem.boundaryLines; ++i) {
      const Line& edge = problem.lines[i];
      // The products are negative only when each line's ends lie strictly on both sides of the
      // other. A segment that merely touches an edge, ends on it or runs along it passes here and
      // is judged piece by piece in CutLines.
      if (Turn(at(a), at(b), at(edge.from)) * Turn(at(a), at(b), at(edge.to)) < 0 &&
          Turn(at(edge.from), at(edge.to), at(a)) * Turn(at(edge.from), at(edge.to), at(b)) < 0) {
        return MeshStatus::kSegmentOutside;
      }
    }
    problem.lines.push_back({a, b, EdgeKind::kSegment, {}});
  }
  // Where two segments cross, both pass through a vertex made there.
  const std::size_t last = problem.lines.size();
  // Each pair of segments is taken once. The loop adds vertices but no lines; CutLines later
  // splits both segments at the vertex made here.
  for (std::size_t i = first; i < last; ++i) {
    for (std::size_t j = i + 1; j < last; ++j) {
      const Vec2 p = at(problem.lines[i].from), q = at(problem.lines[i].to);
      const Vec2 r = at(problem.lines[j].from), s = at(problem.lines[j].to);
      if (Turn(p, q, r) * Turn(p, q, s) < 0 && Turn(r, s, p) * Turn(r, s, q) < 0) {
        const Vec2 x = Crossing(p, q, r, s);
        AddVertex(problem, x, problem.plane.To3(x), kNoInput);
      }
    }
  }
  return MeshStatus::kMeshed;
}

// Moves each point within the tolerance of an outline or opening edge onto
// the first such edge, so that the mesh's boundary is exactly the outline.
// Done before the segments are placed, so that their crossings are found
// where the segments end up.
void SnapToBoundary(Problem& problem) {
  // Starts after the corners, which must stay where they are because the boundary lines are
  // defined by them.
  for (std::size_t k = problem.cornerCount; k < problem.vertices.size(); ++k) {
    Vertex& moved = problem.vertices[k];
    for (std::size_t l = 0; l < problem.boundaryLines; ++l) {
      const Vertex& from = problem.vertices[static_cast<std::size_t>(problem.lines[l].from)];
      const Vertex& to = problem.vertices[static_cast<std::size_t>(problem.lines[l].to)];
      const Projection p = Project(moved.at, from.at, to.at);
      // A projection at or beyond an end of the edge is skipped, so a vertex moves only to a place
      // strictly between two corners.
      if (p.distance > problem.tolerance || p.along <= 0 || p.along >= 1) continue;
      // The same fraction is applied in 2-D and in 3-D, so that both places of the vertex stay in
      // step.
      moved.at = {from.at.x + p.along * (to.at.x - from.at.x), from.at.y + p.along * (to.at.y - from.at.y)};
      moved.position = from.position + p.along * (to.position - from.position);
      break;
    }
  }
}

}  // namespace

// Points on an edge may go either way here; callers that care combine it with OnBoundary.
bool InsideRegion(const Problem& problem, Vec2 p) {
  if (!InsidePolygon(p, problem.outline2)) return false;
  return std::none_of(problem.holes2.begin(), problem.holes2.end(),
                      [&](const std::vector<Vec2>& hole) { return InsidePolygon(p, hole); });
}

// Fills the problem in a fixed order: the outline, the openings, the points, then the segments.
// Each stage reads what the earlier ones stored, and the first failure ends the check.
MeshStatus CheckRegion(Problem& problem) {
  for (const Point3& p : problem.outline) {
    if (std::abs(problem.plane.Offset(p)) > problem.tolerance) return MeshStatus::kNotPlanar;
    problem.outline2.push_back(problem.plane.To2(p));
  }
  const double extent = Extent(problem.outline2);
  problem.area = DoubleArea(problem.outline2) / 2;
  // The plane's axes make the outline counter-clockwise, so its signed area is positive and needs
  // no absolute value.
  if (!(problem.area > problem.tolerance * extent)) return MeshStatus::kZeroArea;
  if (SelfIntersecting(problem.outline2, problem.tolerance)) return MeshStatus::kSelfIntersecting;
  AddPolygonLines(problem, problem.outline, problem.outline2);
  problem.outlineLines = problem.lines.size();
  if (const MeshStatus status = CheckHoles(problem, extent); status != MeshStatus::kMeshed) return status;
  // Both counts are taken before any point or segment is added: lines below boundaryLines are
  // outline and opening edges, vertices below cornerCount are their corners.
  problem.boundaryLines = problem.lines.size();
  problem.cornerCount = problem.vertices.size();

  for (std::size_t i = 0; i < problem.region.points.size(); ++i) {
    const Point3 p = problem.region.points[i];
    if (std::abs(problem.plane.Offset(p)) > problem.tolerance) return MeshStatus::kNotPlanar;
    const Vec2 at = problem.plane.To2(p);
    if (!OnBoundary(problem, at) && !InsideRegion(problem, at)) return MeshStatus::kPointOutside;
    // Entry i is the vertex of required point i. Several points may share one, and it may be a
    // corner.
    problem.pointVertices.push_back(AddVertex(problem, at, p, static_cast<std::int32_t>(i)));
  }
  SnapToBoundary(problem);
  const MeshStatus status = AddSegments(problem);
  // A crossing of segments within the tolerance of the boundary goes onto
  // it too.
  SnapToBoundary(problem);
  return status;
}

// Splits the lines at the vertices on them, cuts each piece once, then joins the pieces into each
// line's list of vertices.
MeshStatus CutLines(Problem& problem) {
  const double h = problem.region.maxEdge;
  // About one node per square of side h: an area of 100 with h = 0.01 gives 1,000,000, under the
  // limit. The negated test below also stops an infinite or NaN estimate.
  const double estimate = problem.area / (h * h);
  if (!(estimate < kMaxNodes)) return MeshStatus::kTooManyElements;
  const auto at = [&](std::int32_t v) { return problem.vertices[static_cast<std::size_t>(v)].at; };

  // Each piece between neighbouring vertices, once, from its lower vertex.
  struct Piece {
    // kFree marks a piece not yet met, so that a piece shared by several lines is counted once.
    EdgeKind kind = EdgeKind::kFree;
    std::vector<std::int32_t> cuts;
  };
  std::map<std::pair<std::int32_t, std::int32_t>, Piece> pieces;
  std::vector<std::vector<std::int32_t>> ends(problem.lines.size());
  double parts = 0;
  for (std::size_t l = 0; l < problem.lines.size(); ++l) {
    const Line& line = problem.lines[l];
    std::vector<std::pair<double, std::int32_t>> on;
    for (std::size_t k = 0; k < problem.vertices.size(); ++k) {
      const auto v = static_cast<std::int32_t>(k);
      if (v == line.from || v == line.to) continue;
      const Projection p = Project(at(v), at(line.from), at(line.to));
      // Only vertices strictly between the line's ends split it.
      if (p.distance > problem.tolerance || p.along <= 0 || p.along >= 1) continue;
      on.emplace_back(p.along, v);
    }
    // Sorts by place along the line, with ties going to the lower vertex index, so the order is
    // repeatable.
    std::sort(on.begin(), on.end());
    ends[l].push_back(line.from);
    for (const auto& [along, v] : on) ends[l].push_back(v);
    ends[l].push_back(line.to);
    for (std::size_t i = 0; i + 1 < ends[l].size(); ++i) {
      const std::int32_t a = std::min(ends[l][i], ends[l][i + 1]);
      const std::int32_t b = std::max(ends[l][i], ends[l][i + 1]);
      Piece& piece = pieces[{a, b}];
      if (piece.kind == EdgeKind::kFree) parts += std::ceil(Distance(at(a), at(b)) / h);
      piece.kind = std::max(piece.kind, line.kind);
    }
  }
  // Checked before any cut is made, so an excessive count costs no memory. The sum is a double and
  // cannot overflow an integer.
  if (!(parts < kMaxNodes)) return MeshStatus::kTooManyElements;

  for (auto& [ends2, piece] : pieces) {
    const Vec2 mid{0.5 * (at(ends2.first).x + at(ends2.second).x), 0.5 * (at(ends2.first).y + at(ends2.second).y)};
    // Catches what the strict crossing test lets through: a segment joining opposite corners of an
    // opening crosses no edge, but its midpoint lies in the opening.
    if (piece.kind == EdgeKind::kSegment && (OnBoundary(problem, mid) || !InsideRegion(problem, mid))) {
      return MeshStatus::kSegmentOutside;
    }
    // Cut from the end that comes first by its coordinates, so that a
    // neighbouring region given the same ends cuts at the same points.
    Point3 p = problem.vertices[static_cast<std::size_t>(ends2.first)].position;
    Point3 q = problem.vertices[static_cast<std::size_t>(ends2.second)].position;
    const bool swapped = std::tie(q.x, q.y, q.z) < std::tie(p.x, p.y, p.z);
    if (swapped) std::swap(p, q);
    const double length = Length(q - p);
    // The small slack keeps rounding from adding a part: a quotient of 3.0000000002 gives 3 parts,
    // while 2.5 also gives 3. A very short piece still counts as one.
    const auto count = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(length / h - 1e-9)));
    for (std::int64_t k = 1; k < count; ++k) {
      const Point3 position = p + (static_cast<double>(k) / static_cast<double>(count)) * (q - p);
      problem.vertices.push_back({problem.plane.To2(position), position, kNoInput});
      piece.cuts.push_back(static_cast<std::int32_t>(problem.vertices.size() - 1));
    }
    // Cuts are stored from the lower vertex index to the higher, whichever end the cutting started
    // from.
    if (swapped) std::reverse(piece.cuts.begin(), piece.cuts.end());
  }

  for (std::size_t l = 0; l < problem.lines.size(); ++l) {
    std::vector<std::int32_t>& along = problem.lines[l].along;
    along.push_back(ends[l][0]);
    for (std::size_t i = 0; i + 1 < ends[l].size(); ++i) {
      const std::int32_t a = ends[l][i], b = ends[l][i + 1];
      const std::vector<std::int32_t>& cuts = pieces[{std::min(a, b), std::max(a, b)}].cuts;
      // A line through vertices 7, 3, 9 reads the cuts of piece 3-7 backwards and those of 3-9
      // forwards. Only the far end is appended, so a joint is listed once.
      if (a < b) {
        along.insert(along.end(), cuts.begin(), cuts.end());
      } else {
        along.insert(along.end(), cuts.rbegin(), cuts.rend());
      }
      along.push_back(b);
    }
  }
  return MeshStatus::kMeshed;
}

}  // namespace corvane::shellmesh::detail
