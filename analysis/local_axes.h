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
#include <array>
#include <optional>
#include <vector>

#include "analysis/vector3.h"
#include "model/building.h"

namespace corvane::analysis {

struct LocalAxes {
  Vector3 axis1, axis2, axis3;  // unit vectors
};

// nullopt when the ends coincide or lie too far apart for a double.
std::optional<LocalAxes> MemberAxes(const Point3& endI, const Point3& endJ, double angleDegrees);

// The axes of a member's line between its two joints (where the joints
// stand, not where the file placed its ends): nullopt when it has no two
// distinct joints or no axes.
std::optional<LocalAxes> JointLineAxes(const Building& building, const Member& member);

// Whether local 1 runs from end I toward end J (and not from J toward I).
// A member's elements run along local 1, so that the element's x axis is
// local 1 and its z axis, toward the orientation point, local 2.
bool RunsFromI(const Point3& endI, const Point3& endJ, const LocalAxes& axes);

// What a member's ends are released in as the analysis takes them: as the
// building keeps them, but a member free in torsion at both ends would
// turn freely about its axis, so it stays fixed in torsion at end I
// (`torsionKeptAtI` then says so).
struct KeptReleases {
  EndReleases atI{}, atJ{};
  bool torsionKeptAtI = false;
};
KeptReleases ReleasesKept(const Member& member);

inline bool AnyReleased(const EndReleases& released) { return released[0] || released[1] || released[2]; }

// How a released end's own node turns with its joint's node about one local
// axis that is not released there. The tie removes the end node's rotation
// about global axis `pivot` (0 X, 1 Y, 2 Z): when the local axis lies along
// that global axis (`alongPivot`) the two nodes share that rotation (a
// coupling); otherwise the rotation about the local axis is the same for
// both: the sum over g of cosines[g] * (end's rotation g - joint's rotation
// g) is 0, with the end's `pivot` term the one it removes. Cosines within
// 1e-9 of 0 are 0 and take no part.
struct RotationTie {
  size_t pivot = 0;
  bool alongPivot = false;
  std::array<double, 3> cosines{};
};

// The ties of one released end, in the order of the local axes (torsion,
// 2, 3), one for each axis not released; each removes another rotation of
// the end node, the one along which its axis leans most.
std::vector<RotationTie> RotationTies(const EndReleases& released, const LocalAxes& axes);

// The ties of one end made independent, for a mesh that any solver reads:
// each tie's pivot rotation appears in no other tie of the end (its column
// is cleared from the others, Gauss-Jordan with the pivots chosen anew, the
// largest left in each row), so that the equation of each removes a
// freedom no other equation names. A tie whose row is left along its pivot
// alone (the others within 1e-9 of it) becomes a coupling. With one tie,
// or a tie along a global axis, nothing changes; only two skewed axes both
// tied differ from RotationTies, which names all three rotations of the
// end node in both ties.
std::vector<RotationTie> IndependentTies(std::vector<RotationTie> ties);

}  // namespace corvane::analysis
