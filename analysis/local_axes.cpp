#include "analysis/local_axes.h"

#include <cmath>
#include <numbers>

namespace corvane::analysis {
namespace {

constexpr double kTolerance = 1e-3;

// A direction cosine this close to 1 (or to 0) makes an axis a global one.
constexpr double kAligned = 1e-9;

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

std::optional<LocalAxes> JointLineAxes(const Building& building, const Member& member) {
  if (!HasLine(member)) return std::nullopt;
  return MemberAxes(JointPoint(building, member.jointI), JointPoint(building, member.jointJ), member.angle);
}

bool RunsFromI(const Point3& endI, const Point3& endJ, const LocalAxes& axes) {
  const Vector3& e1 = axes.axis1;
  return (endJ.x - endI.x) * e1.x + (endJ.y - endI.y) * e1.y + (endJ.z - endI.z) * e1.z > 0;
}

KeptReleases ReleasesKept(const Member& member) {
  KeptReleases kept{member.releasesAtI, member.releasesAtJ, false};
  if (member.releasesAtI[0] && member.releasesAtJ[0]) {
    kept.atI[0] = false;
    kept.torsionKeptAtI = true;
  }
  return kept;
}

std::vector<RotationTie> RotationTies(const EndReleases& released, const LocalAxes& axes) {
  std::vector<RotationTie> ties;
  const Vector3 axisOf[] = {axes.axis1, axes.axis2, axes.axis3};
  std::array<bool, 3> removed{};  // rotations of the end node a tie removes
  for (size_t r = 0; r < 3; ++r) {
    if (released[r]) continue;
    const std::array<double, 3> c = {axisOf[r].x, axisOf[r].y, axisOf[r].z};
    size_t pivot = 3;
    for (size_t g = 0; g < 3; ++g)
      if (!removed[g] && std::abs(c[g]) > kAligned && (pivot == 3 || std::abs(c[g]) > std::abs(c[pivot]))) pivot = g;
    if (pivot == 3) continue;  // cannot happen for orthogonal axes
    removed[pivot] = true;
    RotationTie tie;
    tie.pivot = pivot;
    tie.alongPivot = std::abs(std::abs(c[pivot]) - 1) <= kAligned;
    for (size_t g = 0; g < 3; ++g) tie.cosines[g] = std::abs(c[g]) <= kAligned ? 0.0 : c[g];
    ties.push_back(tie);
  }
  return ties;
}

std::vector<RotationTie> IndependentTies(std::vector<RotationTie> ties) {
  std::array<bool, 3> used{};
  for (size_t i = 0; i < ties.size(); ++i) {
    std::array<double, 3>& row = ties[i].cosines;
    size_t pivot = 3;
    for (size_t g = 0; g < 3; ++g)
      if (!used[g] && row[g] != 0 && (pivot == 3 || std::abs(row[g]) > std::abs(row[pivot]))) pivot = g;
    if (pivot == 3) continue;  // cannot happen for orthogonal axes
    used[pivot] = true;
    ties[i].pivot = pivot;
    for (size_t j = 0; j < ties.size(); ++j) {
      if (j == i || ties[j].cosines[pivot] == 0) continue;
      std::array<double, 3>& other = ties[j].cosines;
      const double factor = other[pivot] / row[pivot];
      for (size_t g = 0; g < 3; ++g) other[g] = g == pivot ? 0.0 : other[g] - factor * row[g];
    }
  }
  for (RotationTie& tie : ties) {
    std::array<double, 3>& row = tie.cosines;
    const double scale = std::abs(row[tie.pivot]);
    bool alone = true;
    for (size_t g = 0; g < 3; ++g) {
      if (g == tie.pivot) continue;
      if (std::abs(row[g]) <= kAligned * scale) row[g] = 0;
      else alone = false;
    }
    tie.alongPivot = alone;
  }
  return ties;
}

}  // namespace corvane::analysis
