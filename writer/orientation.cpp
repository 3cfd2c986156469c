#include "writer/orientation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "text/arithmetic.h"
#include "text/hash.h"
#include "text/error.h"

namespace corvane {
namespace {

struct Direction {
  double dx, dy, dz;
};

Direction DirectionOf(const Point3& endI, const Point3& endJ) {
  return {StoreDouble(static_cast<Extended>(endJ.x) - endI.x),
          StoreDouble(static_cast<Extended>(endJ.y) - endI.y),
          StoreDouble(static_cast<Extended>(endJ.z) - endI.z)};
}

Point3 Beside(const Point3& endI, const Point3& offset) {
  return {StoreDouble(endI.x + 1.0L * offset.x), StoreDouble(endI.y + 1.0L * offset.y),
          StoreDouble(endI.z + 1.0L * offset.z)};
}

}  // namespace

Point3 OrientationOffset(double dx, double dy, double dz, double angle) {
  // Each named quantity is a Double; expressions are evaluated in extended
  // precision, the sines and cosines with our own functions, which give the
  // same bits on every platform. The constants 6.283186 and 1.5707965 are
  // those of the established output, not 2 pi and pi / 2.
  const double p = StoreDouble(std::sqrt(static_cast<Extended>(dy) * dy + static_cast<Extended>(dx) * dx));
  double u = -1, v = 0;
  if (p > 0) {
    u = StoreDouble(static_cast<Extended>(dx) / p);
    v = StoreDouble(static_cast<Extended>(dy) / p);
  }
  const double l = StoreDouble(std::sqrt(static_cast<Extended>(dy) * dy +
                                         static_cast<Extended>(dx) * dx +
                                         static_cast<Extended>(dz) * dz));
  const double a = StoreDouble(v < 0 ? 6.283186L - ArcCos(static_cast<Extended>(u))
                                     : ArcCos(static_cast<Extended>(u)));
  if (l == 0) throw errors::InvalidOperation();  // 0 / 0
  const double ch = StoreDouble(static_cast<Extended>(p) / l);
  const double sv = StoreDouble(static_cast<Extended>(dz) / l);
  const double t = StoreDouble(sv < 0 ? 6.283186L - ArcCos(static_cast<Extended>(ch))
                                      : ArcCos(static_cast<Extended>(ch)));
  const double g = StoreDouble(static_cast<Extended>(angle) * std::numbers::pi_v<Extended> / 180);
  const double h = 1.5707965;
  const Extended cg = Cos(static_cast<Extended>(g)), sg = Sin(static_cast<Extended>(g));
  const Extended ta = static_cast<Extended>(t) - h, ah = static_cast<Extended>(a) + h;
  const double ox = StoreDouble(-cg * Cos(ta) * Cos(static_cast<Extended>(a)) - sg * Cos(ah));
  const double oy = StoreDouble(-cg * Cos(ta) * Sin(static_cast<Extended>(a)) - sg * Sin(ah));
  const double oz = StoreDouble(-cg * Sin(ta));
  return {ox, oy, oz};
}

Point3 OrientationFrom(const Point3& endI, const Point3& endJ, double angle) {
  const Direction d = DirectionOf(endI, endJ);
  return Beside(endI, OrientationOffset(d.dx, d.dy, d.dz, angle));
}

Point3 OrientationPoint(const Member& member) {
  // A member whose ends coincide has no axis.
  if (member.endI == member.endJ) return {};
  return OrientationFrom(member.endI, member.endJ, member.angle);
}

OrientationPoints::OrientationPoints() : slots_(new Slot[kSlots]()) {}

OrientationPoints::~OrientationPoints() = default;

Point3 OrientationPoints::Of(const Member& member) {
  if (member.endI == member.endJ) return {};
  const Direction d = DirectionOf(member.endI, member.endJ);
  const std::uint64_t key[4] = {std::bit_cast<std::uint64_t>(d.dx), std::bit_cast<std::uint64_t>(d.dy),
                                std::bit_cast<std::uint64_t>(d.dz), std::bit_cast<std::uint64_t>(member.angle)};
  const std::uint64_t hash = MixBits(key[0] ^ MixBits(key[1] ^ MixBits(key[2] ^ MixBits(key[3]))));
  Slot& slot = slots_[hash % kSlots];
  if (!slot.filled || !std::equal(key, key + 4, slot.key)) {
    slot.offset = OrientationOffset(d.dx, d.dy, d.dz, member.angle);
    std::copy(key, key + 4, slot.key);
    slot.filled = true;
  }
  return Beside(member.endI, slot.offset);
}

}  // namespace corvane
