/*
 * Judges a finished mesh against the region it was made from and returns a sentence for each fault
 * found. MeshFaults derives the tolerance, the unit normal and the net area from the region alone
 * and shares them with the checks through a Context, to which they add their faults. Node indexes
 * are checked first, because the later steps look nodes up without a range check. CheckElement
 * then tallies edge uses in a map that CheckEdges and CheckSegments read, so both must run after
 * the last element.
 */
#include "mesh_checks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <utility>

namespace corvane::shellmesh {
namespace {

Point3 Minus(Point3 a, Point3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(Point3 a, Point3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point3 Cross(Point3 a, Point3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(Point3 a) { return std::sqrt(Dot(a, a)); }

// Twice the polygon's area as a vector along its normal (Newell).
Point3 AreaVector(const std::vector<Point3>& polygon) {
  Point3 sum;
  // Fans triangles out from corner 0. In a concave polygon some turn the other way and subtract,
  // so the sum still holds. A 6 by 4 rectangle gives 24 + 24 = 48 along its normal.
  for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
    const Point3 c = Cross(Minus(polygon[i], polygon[0]), Minus(polygon[i + 1], polygon[0]));
    sum = {sum.x + c.x, sum.y + c.y, sum.z + c.z};
  }
  return sum;
}

// Projects p onto the line and clamps the fraction t to 0..1, so that past an end the distance is
// to that end. For p = (7, 1) and a segment from (0, 0) to (6, 0), t = 42/36 becomes 1 and the
// distance sqrt(2).
double DistanceToSegment(Point3 p, Point3 a, Point3 b) {
  const Point3 ab = Minus(b, a);
  const double squared = Dot(ab, ab);
  // Two equal ends would divide by zero; t = 0 gives the distance to a.
  const double t = squared > 0 ? std::clamp(Dot(Minus(p, a), ab) / squared, 0.0, 1.0) : 0;
  return Length(Minus(p, {a.x + t * ab.x, a.y + t * ab.y, a.z + t * ab.z}));
}

double Perimeter(const std::vector<Point3>& polygon) {
  double sum = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) sum += Length(Minus(polygon[(i + 1) % polygon.size()], polygon[i]));
  return sum;
}

// The corners that make the polygon: each one further than the tolerance
// from the one kept before it, and the last ones further from the first.
std::vector<Point3> DistinctCorners(const std::vector<Point3>& corners, double tolerance) {
  std::vector<Point3> kept;
  for (const Point3& p : corners) {
    // Compared with the last corner kept, not the last one seen, so a run of tiny steps still
    // keeps a corner once it has drifted past the tolerance.
    if (kept.empty() || Length(Minus(p, kept.back())) > tolerance) kept.push_back(p);
  }
  while (kept.size() > 1 && Length(Minus(kept.back(), kept.front())) <= tolerance) kept.pop_back();
  return kept;
}

struct Context {
  const Region& region;
  const ShellMesh& mesh;
  std::vector<Point3> outline;
  std::vector<std::vector<Point3>> holes;
  Point3 normal;
  double area = 0;
  double tolerance = 0;
  std::vector<std::string> faults;

  // No range check: the index must have been found valid before.
  Point3 At(std::int32_t node) const { return mesh.nodes[static_cast<std::size_t>(node)].position; }
  void Fault(std::string text) { faults.push_back(std::move(text)); }
};

// Both ends must be near one and the same edge. Ends near two different edges may belong to a
// chord that cuts across a corner.
bool OnPolygon(const Context& c, Point3 p, Point3 q, const std::vector<Point3>& polygon) {
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point3 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    if (DistanceToSegment(p, a, b) <= c.tolerance && DistanceToSegment(q, a, b) <= c.tolerance) return true;
  }
  return false;
}

void CheckElement(Context& c, std::span<const std::int32_t> element, double& area,
                  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>& uses) {
  const std::size_t n = element.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point3 p = c.At(element[i]);
    const Point3 next = c.At(element[(i + 1) % n]);
    const Point3 prev = c.At(element[(i + n - 1) % n]);
    // Positive at a convex corner that turns with the normal: next (1, 0) and prev (0, 1) around
    // (0, 0) give +1 for a normal along +z. A straight corner gives 0 and is a fault too.
    if (Dot(Cross(Minus(next, p), Minus(prev, p)), c.normal) <= 0) {
      c.Fault("an element turns against the normal or has a corner that is not convex");
    }
    if (Length(Minus(next, p)) > c.region.maxEdge * (1 + kEdgeSlack)) {
      c.Fault("an element edge of " + std::to_string(Length(Minus(next, p))) + " exceeds the limit");
    }
    // Counted +1 from the lower node to the higher, +100 the other way.
    const std::int32_t a = element[i], b = element[(i + 1) % n];
    // Neighbours that turn the same way run their common edge in opposite directions, which gives
    // 101. The same direction twice gives 2 or 200, and a third element 102 or more.
    uses[{std::min(a, b), std::max(a, b)}] += a < b ? 1 : 100;
  }
  for (std::size_t i = 1; i + 1 < n; ++i) {
    // The normal has length 1, so this is the signed area of one fan triangle; a quadrilateral
    // adds two of them.
    area += Dot(Cross(Minus(c.At(element[i]), c.At(element[0])), Minus(c.At(element[i + 1]), c.At(element[0]))),
                c.normal) / 2;
  }
}

void CheckEdges(Context& c, const std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>& uses) {
  double perimeter = Perimeter(c.outline);
  for (const auto& hole : c.holes) perimeter += Perimeter(hole);
  double once = 0;
  for (const auto& [edge, count] : uses) {
    const Point3 p = c.At(edge.first), q = c.At(edge.second);
    if (count == 101) continue;
    if (count != 1 && count != 100) {
      c.Fault("an edge is in more than two elements or twice the same way");
      continue;
    }
    once += Length(Minus(q, p));
    bool onBoundary = OnPolygon(c, p, q, c.outline);
    for (const auto& hole : c.holes) onBoundary = onBoundary || OnPolygon(c, p, q, hole);
    if (!onBoundary) c.Fault("an edge in one element lies inside the region");
  }
  // Free edges may all lie on the boundary and yet leave out a stretch of it or cover one twice;
  // their total length shows that.
  if (std::abs(once - perimeter) > 1e-9 * perimeter) c.Fault("the free edges do not make up the boundary");
}

void CheckRequired(Context& c) {
  const ShellMesh& mesh = c.mesh;
  // The loop below reads pointNodes by the point's index, so the sizes must agree first.
  if (mesh.pointNodes.size() != c.region.points.size()) {
    c.Fault("not every required point has a node");
    return;
  }
  for (std::size_t i = 0; i < c.region.points.size(); ++i) {
    const std::int32_t node = mesh.pointNodes[i];
    if (node < 0 || static_cast<std::size_t>(node) >= mesh.nodes.size() ||
        Length(Minus(c.At(node), c.region.points[i])) > 2 * c.tolerance) {
      c.Fault("required point " + std::to_string(i) + " is not a node at its place");
    }
  }
  for (const Point3& corner : c.outline) {
    const bool found = std::any_of(mesh.nodes.begin(), mesh.nodes.end(),
                                   [&](const Node& n) { return Length(Minus(n.position, corner)) <= c.tolerance; });
    if (!found) c.Fault("an outline corner is not a node");
  }
}

// The nodes within the tolerance of a segment, in order along it, from the
// node of its first point to the node of its second, each joined to the
// next by an element edge. Nodes on the way may lie off the straight line
// by up to the tolerance (one kept on the outline).
void CheckSegments(Context& c, const std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>& uses) {
  for (const Segment& s : c.region.segments) {
    const std::int32_t first = c.mesh.pointNodes[static_cast<std::size_t>(s.from)];
    const std::int32_t last = c.mesh.pointNodes[static_cast<std::size_t>(s.to)];
    const Point3 a = c.At(first), b = c.At(last);
    const Point3 ab = Minus(b, a);
    std::vector<std::pair<double, std::int32_t>> on;
    for (std::size_t n = 0; n < c.mesh.nodes.size(); ++n) {
      const Point3 p = c.mesh.nodes[n].position;
      if (DistanceToSegment(p, a, b) <= c.tolerance) {
        // The sort key is the fraction along the segment, 0 at a and 1 at b. It is not clamped, so
        // a node just before a sorts ahead of the first node and is reported below.
        on.emplace_back(Dot(Minus(p, a), ab) / Dot(ab, ab), static_cast<std::int32_t>(n));
      }
    }
    std::sort(on.begin(), on.end());
    if (on.empty() || on.front().second != first || on.back().second != last) {
      c.Fault("a segment does not run from its first point's node to its second's");
      continue;
    }
    for (std::size_t i = 0; i + 1 < on.size(); ++i) {
      const std::int32_t p = on[i].second, q = on[i + 1].second;
      if (!uses.contains({std::min(p, q), std::max(p, q)})) {
        c.Fault("a segment is not made of element edges");
        break;
      }
    }
  }
}

}  // namespace

std::vector<std::string> MeshFaults(const Region& region, const ShellMesh& mesh) {
  Point3 lo = region.outline[0], hi = lo;
  for (const Point3& p : region.outline) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  // Without a tolerance of its own, a region gets a millionth of its bounding box's diagonal: for
  // a 6 by 4 floor about 7.2e-6.
  const double tolerance = region.tolerance > 0 ? region.tolerance : 1e-6 * Length(Minus(hi, lo));
  Context c{region, mesh, DistinctCorners(region.outline, tolerance), {}, {}, 0, tolerance, {}};
  for (const auto& hole : region.holes) c.holes.push_back(DistinctCorners(hole, tolerance));
  const Point3 twice = AreaVector(c.outline);
  // A clockwise outline turns the normal round, so elements are held to the outline's own
  // direction. The outline's area must not be zero.
  c.normal = {twice.x / Length(twice), twice.y / Length(twice), twice.z / Length(twice)};
  c.area = Length(twice) / 2;
  // Taken by length, so an opening may be listed either way round.
  for (const auto& hole : c.holes) c.area -= Length(AreaVector(hole)) / 2;

  const auto count = static_cast<std::int32_t>(mesh.nodes.size());
  std::vector<bool> used(mesh.nodes.size(), false);
  // Also marks the nodes it passes as used, for the search for unused nodes below.
  const auto valid = [&](std::span<const std::int32_t> element) {
    for (const std::int32_t n : element) {
      if (n < 0 || n >= count) return false;
      used[static_cast<std::size_t>(n)] = true;
    }
    return true;
  };
  for (const Quad& q : mesh.quads) {
    if (!valid(q)) c.Fault("a quadrilateral names a node that does not exist");
  }
  for (const Triangle& t : mesh.triangles) {
    if (!valid(t)) c.Fault("a triangle names a node that does not exist");
  }
  if (!c.faults.empty()) return c.faults;
  if (std::find(used.begin(), used.end(), false) != used.end()) c.Fault("a node is in no element");

  double area = 0;
  // One tally for both kinds, so that an edge between a quadrilateral and a triangle counts as
  // shared.
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> uses;
  for (const Quad& q : mesh.quads) CheckElement(c, q, area, uses);
  for (const Triangle& t : mesh.triangles) CheckElement(c, t, area, uses);
  if (std::abs(area - c.area) > 1e-9 * c.area) {
    c.Fault("the elements' area " + std::to_string(area) + " is not the region's " + std::to_string(c.area));
  }
  CheckEdges(c, uses);
  CheckRequired(c);
  // CheckSegments reads pointNodes and the nodes they name unchecked, so it runs only once
  // CheckRequired has found them good.
  if (c.faults.empty()) CheckSegments(c, uses);
  return c.faults;
}

}  // namespace corvane::shellmesh
