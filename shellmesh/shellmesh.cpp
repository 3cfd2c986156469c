// The region mesher. The steps, each on the result of the one before:
//  1. check the numbers and find the plane; work in its 2-D coordinates;
//  2. check the outline, the openings, the points and the segments;
//  3. cut every outline edge, opening edge and segment at the required
//     points and crossings on it, then each piece into equal parts no longer
//     than the size limit;
//  4. fill the inside with a square grid of that size along the first edge;
//  5. triangulate (constrained Delaunay) and keep the faces inside;
//  6. pair triangles into quadrilaterals, split every element edge that is
//     still too long, and pair again, until none is.
// A convex quadrilateral with nothing inside and matching opposite edges
// takes a shortcut: a structured grid between its edges.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

#include "shellmesh/mesh_steps.h"
#include "shellmesh/plane.h"
#include "shellmesh/shellmesh.h"

namespace corvane::shellmesh {

std::string_view Describe(MeshStatus status) {
  switch (status) {
    case MeshStatus::kMeshed: return "";
    case MeshStatus::kNotFinite: return "A coordinate, the element size or the tolerance is not a finite number";
    case MeshStatus::kBadSize: return "The element size and the tolerance must be positive";
    case MeshStatus::kTooFewCorners: return "The outline has fewer than 3 distinct corners";
    case MeshStatus::kNotPlanar: return "A corner or point lies off the plane of the outline";
    case MeshStatus::kZeroArea: return "The outline or an opening encloses no area";
    case MeshStatus::kSelfIntersecting: return "The outline crosses or touches itself";
    case MeshStatus::kBadHole:
      return "An opening is not a simple polygon inside the outline, apart from the other openings";
    case MeshStatus::kPointOutside: return "A required point lies outside the region or in an opening";
    case MeshStatus::kBadSegment: return "A segment does not join two different required points";
    case MeshStatus::kSegmentOutside: return "A segment leaves the region or crosses an opening";
    case MeshStatus::kTooManyElements: return "The element size would make too many elements for the region";
    case MeshStatus::kNotMeshable: return "The region could not be triangulated";
  }
  return "Unknown mesh status";
}

namespace {

using detail::Plane;
using detail::Vec2;

bool Finite(Point3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool AllFinite(const Region& region) {
  const auto finite = [](const std::vector<Point3>& points) {
    return std::all_of(points.begin(), points.end(), Finite);
  };
  return finite(region.outline) && finite(region.points) &&
         std::all_of(region.holes.begin(), region.holes.end(), finite) &&
         std::isfinite(region.maxEdge) && std::isfinite(region.tolerance);
}

// Newell's normal of the polygon, its length twice the area.
Point3 AreaVector(const std::vector<Point3>& polygon) {
  Point3 sum;
  const Point3 o = polygon[0];
  for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
    sum = sum + detail::Cross(polygon[i] - o, polygon[i + 1] - o);
  }
  return sum;
}

std::optional<Plane> FindPlane(const std::vector<Point3>& outline, double tolerance) {
  const Point3 area = AreaVector(outline);
  const double twice = detail::Length(area);
  if (!(twice > 0) || !std::isfinite(twice)) return std::nullopt;
  Plane plane;
  plane.origin = outline[0];
  plane.normal = (1 / twice) * area;
  for (std::size_t i = 1; i < outline.size(); ++i) {
    const Point3 edge = outline[i] - outline[0];
    const Point3 along = edge - detail::Dot(edge, plane.normal) * plane.normal;
    const double length = detail::Length(along);
    if (length > tolerance) {
      plane.u = (1 / length) * along;
      plane.v = detail::Cross(plane.normal, plane.u);
      return plane;
    }
  }
  return std::nullopt;
}

double BoxDiagonal(const std::vector<Point3>& points) {
  Point3 lo = points[0], hi = points[0];
  for (const Point3& p : points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  return detail::Length(hi - lo);
}

}  // namespace

MeshResult MeshRegion(const Region& region) {
  using enum MeshStatus;
  if (!AllFinite(region)) return {kNotFinite, {}};
  if (!(region.maxEdge > 0) || region.tolerance < 0) return {kBadSize, {}};
  if (region.outline.size() < 3) return {kTooFewCorners, {}};
  const double size = BoxDiagonal(region.outline);
  if (!std::isfinite(size)) return {kNotFinite, {}};
  const double tolerance = region.tolerance > 0 ? region.tolerance : 1e-6 * size;
  const std::vector<Point3> outline = detail::DropRepeats(region.outline, tolerance);
  if (outline.size() < 3) return {kTooFewCorners, {}};
  if (!std::isfinite(detail::Length(AreaVector(outline)))) return {kNotFinite, {}};
  const std::optional<Plane> plane = FindPlane(outline, tolerance);
  if (!plane) return {kZeroArea, {}};

  detail::Problem problem{region, outline, *plane, tolerance, {}, {}, 0, {}, 0, {}, {}, 0, 0};
  if (const MeshStatus status = detail::CheckRegion(problem); status != kMeshed) return {status, {}};
  if (const MeshStatus status = detail::CutLines(problem); status != kMeshed) return {status, {}};
  if (auto mesh = detail::StructuredMesh(problem)) return {kMeshed, std::move(*mesh)};
  return detail::FreeMesh(problem);
}

MeshQuality MeasureQuality(const ShellMesh& mesh) {
  MeshQuality quality;
  quality.quads = static_cast<std::int32_t>(mesh.quads.size());
  quality.triangles = static_cast<std::int32_t>(mesh.triangles.size());
  quality.smallestAngle = 180;
  double aspectSum = 0;
  std::size_t count = 0;
  const auto measure = [&](const auto& element) {
    const std::size_t n = element.size();
    double shortest = HUGE_VAL, longest = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const Point3 p = mesh.nodes[static_cast<std::size_t>(element[i])].position;
      const Point3 next = mesh.nodes[static_cast<std::size_t>(element[(i + 1) % n])].position;
      const Point3 prev = mesh.nodes[static_cast<std::size_t>(element[(i + n - 1) % n])].position;
      const double length = detail::Length(next - p);
      shortest = std::min(shortest, length);
      longest = std::max(longest, length);
      const Point3 a = next - p, b = prev - p;
      const double angle =
          std::atan2(detail::Length(detail::Cross(a, b)), detail::Dot(a, b)) * 180 / std::numbers::pi;
      quality.smallestAngle = std::min(quality.smallestAngle, angle);
      quality.largestAngle = std::max(quality.largestAngle, angle);
    }
    const double aspect = shortest > 0 ? longest / shortest : HUGE_VAL;
    quality.worstAspectRatio = std::max(quality.worstAspectRatio, aspect);
    aspectSum += aspect;
    ++count;
  };
  for (const Quad& q : mesh.quads) measure(q);
  for (const Triangle& t : mesh.triangles) measure(t);
  if (count == 0) {
    quality.smallestAngle = 0;
    return quality;
  }
  quality.meanAspectRatio = aspectSum / static_cast<double>(count);
  return quality;
}

}  // namespace corvane::shellmesh
