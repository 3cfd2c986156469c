#pragma once
// The local axes of a frame member as ETABS sets them, from its two ends and
// its angle, whichever end the member was drawn from.
//
//  - Local 1 runs along the member: up (+Z) for a vertical member, toward +X
//    for a horizontal one (toward +Y when it has no X projection), upward for
//    any other.
//  - Local 2 is +X for a vertical member; otherwise it lies in the vertical
//    plane through local 1 and points up (+Z for a horizontal member).
//  - Local 3 = local 1 x local 2.
//  - The angle turns local 2 and 3 about local 1, counterclockwise when
//    local 1 points toward the viewer.
//
// A member counts as vertical when the sine of its angle to Z is under
// 0.001, as horizontal when the sine of its slope is, and as having no X
// projection when its X direction cosine is.
#include <optional>

#include "model/building.h"

namespace corvane::current {

struct Vector3 {
  double x = 0, y = 0, z = 0;
};

struct LocalAxes {
  Vector3 axis1, axis2, axis3;  // unit vectors
};

// nullopt when the ends coincide or lie too far apart for a double.
std::optional<LocalAxes> MemberAxes(const Point3& endI, const Point3& endJ, double angleDegrees);

}  // namespace corvane::current
