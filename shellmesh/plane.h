#pragma once
// The region's plane and the checks of its outline, openings, points and
// segments, worked in the plane's own coordinates. Internal to the region
// mesher.
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "shellmesh/shellmesh.h"
#include "shellmesh/triangulation.h"

namespace corvane::shellmesh {

// Vector arithmetic on points, for the mesher's own files.
inline Point3 operator-(Point3 a, Point3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Point3 operator+(Point3 a, Point3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Point3 operator*(double s, Point3 a) { return {s * a.x, s * a.y, s * a.z}; }

}  // namespace corvane::shellmesh

namespace corvane::shellmesh::detail {

inline double Dot(Point3 a, Point3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Point3 Cross(Point3 a, Point3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(Point3 a) { return std::sqrt(Dot(a, a)); }
inline double Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The plane through the first corner: u along the first edge of some
// length, v = normal x u, so that the outline runs counter-clockwise in
// (u, v).
struct Plane {
  Point3 origin, u, v, normal;
  Vec2 To2(Point3 p) const { return {Dot(p - origin, u), Dot(p - origin, v)}; }
  double Offset(Point3 p) const { return Dot(p - origin, normal); }
  Point3 To3(Vec2 p) const { return origin + (p.x * u + p.y * v); }
};

// Distance from p to the segment a-b, and where along it (0 at a, 1 at b).
struct Projection {
  double distance = 0;
  double along = 0;
};
Projection Project(Vec2 p, Vec2 a, Vec2 b);

// Whether segments a-b and c-d cross or come within the tolerance.
bool SegmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d, double tolerance);

// Whether p is inside the polygon (even-odd rule); a point on its edge may
// go either way.
bool InsidePolygon(Vec2 p, const std::vector<Vec2>& polygon);

// Twice the signed area.
double DoubleArea(const std::vector<Vec2>& polygon);

// The polygon's corners with every corner equal (within the tolerance) to
// the one before it dropped, the last compared with the first.
std::vector<Point3> DropRepeats(const std::vector<Point3>& corners, double tolerance);

// Whether the closed polygon's edges cross or touch other than at the
// corners they share, or fold back on each other.
bool SelfIntersecting(const std::vector<Vec2>& polygon, double tolerance);

}  // namespace corvane::shellmesh::detail
