// libFuzzer entry point: any bytes as a wall or floor for the region mesher.
// The bytes give the counts (corners, openings, points, segments), the size
// limit and then the coordinates, mostly as small whole numbers of 16ths
// (so that points fall on edges and on each other) and, where a flag byte
// says so, as raw doubles (NaN, infinities, huge and tiny values).
// MeshRegion must answer without a crash, give the same mesh twice, and
// whatever it meshes must have every property the tests check (MeshFaults).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shellmesh/shellmesh.h"
#include "shellmesh/tests/mesh_checks.h"

namespace {

using corvane::shellmesh::Point3;
using corvane::shellmesh::Region;

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

  double Coordinate(bool raw) {
    if (raw && size_ - std::min(at_, size_) >= sizeof(double)) {
      double value = 0;
      std::memcpy(&value, data_ + at_, sizeof value);
      at_ += sizeof value;
      return value;
    }
    const auto high = static_cast<std::int8_t>(Byte());
    return static_cast<double>(high) / 16;
  }

  Point3 Point(bool raw, bool flat) {
    const double x = Coordinate(raw), y = Coordinate(raw);
    return {x, y, flat ? 0 : Coordinate(raw)};
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

Region ReadRegion(Bytes& bytes) {
  Region region;
  const std::uint8_t counts = bytes.Byte();
  const std::uint8_t flags = bytes.Byte();
  const bool raw = (flags & 1) != 0;
  const bool flat = (flags & 2) == 0;
  region.maxEdge = 0.25 + bytes.Byte() / 32.0;
  if ((flags & 4) != 0) region.tolerance = bytes.Byte() / 256.0;
  const int corners = 3 + (counts & 7);
  for (int i = 0; i < corners; ++i) region.outline.push_back(bytes.Point(raw, flat));
  const int holes = (counts >> 3) & 1;
  for (int h = 0; h < holes; ++h) {
    std::vector<Point3> hole;
    const int holeCorners = 3 + (bytes.Byte() & 3);
    for (int i = 0; i < holeCorners; ++i) hole.push_back(bytes.Point(raw, flat));
    region.holes.push_back(std::move(hole));
  }
  const int points = (counts >> 4) & 7;
  for (int i = 0; i < points; ++i) region.points.push_back(bytes.Point(raw, flat));
  const int segments = counts >> 7 ? bytes.Byte() & 3 : 0;
  for (int i = 0; i < segments; ++i) {
    const std::uint8_t ends = bytes.Byte();
    region.segments.push_back({ends & 7, (ends >> 3) & 7});
  }
  return region;
}

// Whether the outline spans more than 256 elements of the size limit: a
// region of up to millions of nodes, which the mesher takes seconds to mesh
// (tens under the sanitizers) and the fuzzer would report as a timeout.
bool Large(const Region& region) {
  double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (const Point3& p : region.outline) {
    const double xyz[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], xyz[i]);
      hi[i] = std::max(hi[i], xyz[i]);
    }
  }
  for (int i = 0; i < 3; ++i) {
    if (hi[i] - lo[i] > 256 * region.maxEdge) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  const Region region = ReadRegion(bytes);
  if (Large(region)) return 0;
  const corvane::shellmesh::MeshResult first = corvane::shellmesh::MeshRegion(region);
  if (first.status != corvane::shellmesh::MeshStatus::kMeshed) {
    if (!first.mesh.nodes.empty()) std::abort();
    return 0;
  }
  if (!corvane::shellmesh::MeshFaults(region, first.mesh).empty()) std::abort();
  const corvane::shellmesh::MeshResult second = corvane::shellmesh::MeshRegion(region);
  if (second.mesh.quads != first.mesh.quads || second.mesh.triangles != first.mesh.triangles ||
      second.mesh.nodes.size() != first.mesh.nodes.size()) {
    std::abort();
  }
  return 0;
}
