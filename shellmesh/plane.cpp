#include "shellmesh/plane.h"

#include <algorithm>
#include <cstddef>

namespace corvane::shellmesh::detail {

Projection Project(Vec2 p, Vec2 a, Vec2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double squared = dx * dx + dy * dy;
  double t = squared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / squared : 0;
  const double along = t;
  t = std::clamp(t, 0.0, 1.0);
  return {Distance(p, {a.x + t * dx, a.y + t * dy}), along};
}

bool SegmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d, double tolerance) {
  if (Turn(a, b, c) * Turn(a, b, d) < 0 && Turn(c, d, a) * Turn(c, d, b) < 0) return true;
  return Project(a, c, d).distance <= tolerance || Project(b, c, d).distance <= tolerance ||
         Project(c, a, b).distance <= tolerance || Project(d, a, b).distance <= tolerance;
}

bool InsidePolygon(Vec2 p, const std::vector<Vec2>& polygon) {
  bool inside = false;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 a = polygon[i], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y)) {
      const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

double DoubleArea(const std::vector<Vec2>& polygon) {
  double sum = 0;
  const std::size_t n = polygon.size();
  if (n == 0) return 0;
  const Vec2 o = polygon[0];
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const Vec2 a = polygon[i], b = polygon[i + 1];
    sum += (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  }
  return sum;
}

std::vector<Point3> DropRepeats(const std::vector<Point3>& corners, double tolerance) {
  std::vector<Point3> kept;
  for (const Point3& p : corners) {
    if (kept.empty() || Length(p - kept.back()) > tolerance) kept.push_back(p);
  }
  while (kept.size() > 1 && Length(kept.back() - kept.front()) <= tolerance) kept.pop_back();
  return kept;
}

bool SelfIntersecting(const std::vector<Vec2>& polygon, double tolerance) {
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = polygon[i], b = polygon[(i + 1) % n];
    // The next edge folds back over this one.
    const Vec2 c = polygon[(i + 2) % n];
    if (Project(c, a, b).distance <= tolerance || Project(a, b, c).distance <= tolerance) return true;
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // the closing edge shares the first corner
      if (SegmentsMeet(a, b, polygon[j], polygon[(j + 1) % n], tolerance)) return true;
    }
  }
  return false;
}

}  // namespace corvane::shellmesh::detail
