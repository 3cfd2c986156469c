#pragma once
// The orientation keypoint of a frame member: the third point of the
// member's line attributes, which fixes the section's axes.
#include <cstdint>
#include <memory>

#include "model/building.h"

namespace corvane {

// The orientation point less end I for a member running (dx, dy, dz) from
// end I to end J and turned `angle` degrees about its axis: one unit square
// to the axis. Throws "Invalid floating point operation" for (0, 0, 0),
// which has no axis.
Point3 OrientationOffset(double dx, double dy, double dz, double angle);

// End I plus the offset of the direction from end I to end J. Throws like
// OrientationOffset when the ends coincide, and "Floating point overflow"
// when a difference of the ends leaves the Double range.
Point3 OrientationFrom(const Point3& endI, const Point3& endJ, double angle);

// The orientation point the stream gives a member: (0, 0, 0) when its ends
// coincide, OrientationFrom its ends and angle otherwise.
Point3 OrientationPoint(const Member& member);

// OrientationPoint for the members of one building, which share a few
// directions and angles: the offsets computed last are kept, found by the
// exact bits of the direction and the angle (the sign of a zero included),
// so a kept offset is the one the computation would give again.
class OrientationPoints {
 public:
  OrientationPoints();
  ~OrientationPoints();
  OrientationPoints(const OrientationPoints&) = delete;
  OrientationPoints& operator=(const OrientationPoints&) = delete;

  Point3 Of(const Member& member);

 private:
  struct Slot {
    std::uint64_t key[4];
    Point3 offset;
    bool filled;
  };
  static constexpr size_t kSlots = 256;
  std::unique_ptr<Slot[]> slots_;
};

}  // namespace corvane
