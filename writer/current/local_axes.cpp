#include "writer/current/local_axes.h"

#include <cmath>
#include <numbers>

namespace corvane::current {
namespace {

constexpr double kTolerance = 1e-3;

Vector3 Scaled(const Vector3& v, double f) { return {v.x * f, v.y * f, v.z * f}; }
Vector3 Plus(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
double Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector3 Unit(const Vector3& v) { return Scaled(v, 1 / std::hypot(v.x, v.y, v.z)); }

// The part of `v` square to the unit vector `axis`, made a unit vector.
Vector3 SquareTo(const Vector3& v, const Vector3& axis) { return Unit(Plus(v, Scaled(axis, -Dot(v, axis)))); }

// Components that are rounding noise of an axis along X, Y or Z (below
// 1e-15) become 0, and -0 becomes 0, so that the stream writes clean figures.
Vector3 Clean(const Vector3& v) {
  const auto clean = [](double c) { return std::fabs(c) < 1e-15 ? 0.0 : c; };
  return {clean(v.x), clean(v.y), clean(v.z)};
}

// Cosine and sine of an angle in degrees, exact at the quarter turns.
void CosSin(double degrees, double& c, double& s) {
  const double turn = std::fmod(degrees, 360.0);
  const double quarters = turn / 90.0;
  if (quarters == std::floor(quarters)) {
    static constexpr double kCos[] = {1, 0, -1, 0}, kSin[] = {0, 1, 0, -1};
    const auto q = static_cast<int>(std::fmod(quarters + 4.0, 4.0));
    c = kCos[q];
    s = kSin[q];
    return;
  }
  const double radians = turn * std::numbers::pi / 180.0;
  c = std::cos(radians);
  s = std::sin(radians);
}

}  // namespace

std::optional<LocalAxes> MemberAxes(const Point3& endI, const Point3& endJ, double angleDegrees) {
  const Vector3 d{endJ.x - endI.x, endJ.y - endI.y, endJ.z - endI.z};
  const double length = std::hypot(d.x, d.y, d.z);
  if (!(length > 0) || !std::isfinite(length) || !std::isfinite(angleDegrees)) return std::nullopt;
  Vector3 axis1 = Scaled(d, 1 / length);
  const Vector3 up{0, 0, 1};
  Vector3 axis2;
  if (std::hypot(axis1.x, axis1.y) < kTolerance) {
    if (axis1.z < 0) axis1 = Scaled(axis1, -1);
    axis2 = SquareTo({1, 0, 0}, axis1);
  } else {
    const bool horizontal = std::fabs(axis1.z) < kTolerance;
    const double sense = !horizontal ? axis1.z : (std::fabs(axis1.x) >= kTolerance ? axis1.x : axis1.y);
    if (sense < 0) axis1 = Scaled(axis1, -1);
    axis2 = SquareTo(up, axis1);
  }
  const Vector3 axis3 = Cross(axis1, axis2);
  double c = 1, s = 0;
  CosSin(angleDegrees, c, s);
  const LocalAxes axes{Clean(axis1), Clean(Plus(Scaled(axis2, c), Scaled(axis3, s))),
                       Clean(Plus(Scaled(axis2, -s), Scaled(axis3, c)))};
  // A length near the smallest doubles leaves no direction to scale.
  for (const Vector3& v : {axes.axis1, axes.axis2, axes.axis3})
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return std::nullopt;
  return axes;
}

}  // namespace corvane::current
