// Random regions from a fixed seed: star-shaped outlines in planes of any
// direction, with points on their edges and inside, segments between them,
// small openings, and now and then a repeated or stray point. The mesher
// must always answer, and whatever it meshes must have every property of a
// mesh (MeshFaults).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "mesh_checks.h"
#include "shellmesh/shellmesh.h"

namespace corvane::shellmesh {
namespace {

struct Frame {
  Point3 origin, e1, e2;
  Point3 At(double x, double y) const {
    return {origin.x + x * e1.x + y * e2.x, origin.y + x * e1.y + y * e2.y, origin.z + x * e1.z + y * e2.z};
  }
};

Point3 Unit(Point3 p) {
  const double l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  return {p.x / l, p.y / l, p.z / l};
}

class RandomRegions {
 public:
  explicit RandomRegions(std::uint64_t seed) : random_(seed) {}

  Region Next() {
    Region region;
    const Frame frame = RandomFrame();
    // A star-shaped outline around the origin of the frame.
    const int corners = Int(3, 10);
    // Gaps of less than half a turn between corners keep the origin inside.
    std::vector<double> angles;
    for (int i = 0; i < corners; ++i) angles.push_back(2 * std::numbers::pi * (i + Real(0, 0.4)) / corners);
    std::vector<std::pair<double, double>> outline;
    for (const double a : angles) {
      const double r = Real(1, 8);
      outline.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    // Now and then snap the corners to a grid, so that edges run along it.
    if (Int(0, 3) == 0) {
      for (auto& [x, y] : outline) {
        x = std::round(x);
        y = std::round(y);
      }
    }
    for (const auto& [x, y] : outline) region.outline.push_back(frame.At(x, y));
    region.maxEdge = Real(0.3, 3);

    const int points = Int(0, 6);
    for (int i = 0; i < points; ++i) {
      if (Int(0, 2) == 0) {
        // On an edge.
        const std::size_t e = static_cast<std::size_t>(Int(0, corners - 1));
        const auto [ax, ay] = outline[e];
        const auto [bx, by] = outline[(e + 1) % outline.size()];
        const double t = Real(0, 1);
        region.points.push_back(frame.At(ax + t * (bx - ax), ay + t * (by - ay)));
      } else {
        // Inside, most likely: a shrunk copy of a corner.
        const auto [x, y] = outline[static_cast<std::size_t>(Int(0, corners - 1))];
        const double t = Real(0, 0.9);
        region.points.push_back(frame.At(t * x, t * y));
      }
    }
    if (!region.points.empty() && Int(0, 4) == 0) region.points.push_back(region.points.front());
    if (Int(0, 9) == 0) region.points.push_back(frame.At(Real(-10, 10), Real(-10, 10)));
    const int segments = region.points.size() >= 2 ? Int(0, 3) : 0;
    for (int i = 0; i < segments; ++i) {
      const int last = static_cast<int>(region.points.size()) - 1;
      const int from = Int(0, last);
      region.segments.push_back({from, (from + Int(1, last)) % (last + 1)});
    }
    if (Int(0, 2) == 0) {
      const double cx = Real(-0.5, 0.5), cy = Real(-0.5, 0.5), half = Real(0.05, 0.4);
      region.holes.push_back({frame.At(cx - half, cy - half), frame.At(cx + half, cy - half),
                              frame.At(cx + half, cy + half), frame.At(cx - half, cy + half)});
    }
    return region;
  }

 private:
  Frame RandomFrame() {
    const Point3 normal = Unit({Real(-1, 1), Real(-1, 1), Real(-1, 1) + 1e-3});
    const Point3 helper = std::abs(normal.z) < 0.9 ? Point3{0, 0, 1} : Point3{1, 0, 0};
    const Point3 e1 = Unit({helper.y * normal.z - helper.z * normal.y, helper.z * normal.x - helper.x * normal.z,
                            helper.x * normal.y - helper.y * normal.x});
    const Point3 e2 = {normal.y * e1.z - normal.z * e1.y, normal.z * e1.x - normal.x * e1.z,
                       normal.x * e1.y - normal.y * e1.x};
    // Half the regions lie in the plane z = const, as most floors do.
    if (Int(0, 1) == 0) return {{Real(-50, 50), Real(-50, 50), Real(0, 100)}, {1, 0, 0}, {0, 1, 0}};
    return {{Real(-50, 50), Real(-50, 50), Real(0, 100)}, e1, e2};
  }

  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }

  std::mt19937_64 random_;
};

TEST(RandomRegions, AlwaysAnsweredAndMeshedRight) {
  RandomRegions regions(20261215);
  int meshed = 0;
  std::array<int, 16> byStatus{};
  constexpr int kRegions = 2000;
  for (int i = 0; i < kRegions; ++i) {
    const Region region = regions.Next();
    const MeshResult result = MeshRegion(region);
    ++byStatus[static_cast<std::size_t>(result.status)];
    if (result.status != MeshStatus::kMeshed) {
      EXPECT_TRUE(result.mesh.nodes.empty());
      continue;
    }
    ++meshed;
    const std::vector<std::string> faults = MeshFaults(region, result.mesh);
    EXPECT_TRUE(faults.empty()) << "region " << i << ": " << faults.front();
  }
  for (std::size_t s = 0; s < byStatus.size(); ++s) {
    if (byStatus[s] == 0) continue;
    const auto status = static_cast<MeshStatus>(s);
    std::cout << (status == MeshStatus::kMeshed ? "Meshed" : Describe(status)) << ": " << byStatus[s] << "\n";
  }
  // Most regions are valid: the properties must have been checked on many.
  EXPECT_GT(meshed, kRegions / 2);
}

}  // namespace
}  // namespace corvane::shellmesh

namespace corvane::shellmesh {
namespace {

// Points and segments placed a few tolerances from the edges, the corners
// and each other: where rounding decides which side a point is on.
TEST(RandomRegions, NearlyDegenerateOnesAlwaysAnsweredAndMeshedRight) {
  std::mt19937_64 random(7);
  const auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  int meshed = 0, unresolved = 0;
  constexpr int kRegions = 1500;
  for (int i = 0; i < kRegions; ++i) {
    Region region;
    region.outline = {{0, 0, 0}, {6, 0, 0}, {6, 4, 0}, {0, 4, 0}};
    region.maxEdge = real(0.4, 2);
    const double tolerance = 1e-6 * std::sqrt(52.0);
    const auto near = [&](double v) { return v + tolerance * real(-4, 4) * (pick(0, 1) == 0 ? 1 : 1e-3); };
    const int points = pick(1, 8);
    for (int k = 0; k < points; ++k) {
      switch (pick(0, 3)) {
        case 0: region.points.push_back({near(real(0, 6)), near(0), 0}); break;
        case 1: region.points.push_back({near(6), near(real(0, 4)), 0}); break;
        case 2: region.points.push_back({near(pick(0, 1) * 6.0), near(pick(0, 1) * 4.0), 0}); break;
        default:
          region.points.push_back(region.points.empty() ? Point3{3, 2, 0}
                                                        : Point3{near(region.points.back().x),
                                                                 near(region.points.back().y), 0});
      }
    }
    const int last = static_cast<int>(region.points.size()) - 1;
    for (int k = 0; k < pick(0, 3) && last > 0; ++k) {
      const int from = pick(0, last);
      region.segments.push_back({from, (from + pick(1, last)) % (last + 1)});
    }
    if (pick(0, 2) == 0) {
      const double x = real(1, 4), y = real(1, 2.5);
      region.holes.push_back({{x, y, 0}, {x + 1, y, 0}, {x + 1, near(y + 1), 0}, {near(x), y + 1, 0}});
    }
    const MeshResult result = MeshRegion(region);
    unresolved += result.status == MeshStatus::kNotMeshable ? 1 : 0;
    if (result.status != MeshStatus::kMeshed) continue;
    ++meshed;
    const std::vector<std::string> faults = MeshFaults(region, result.mesh);
    EXPECT_TRUE(faults.empty()) << "region " << i << ": " << faults.front();
  }
  std::cout << "Meshed: " << meshed << ", not resolved: " << unresolved << "\n";
  EXPECT_GT(meshed, kRegions / 4);
}

}  // namespace
}  // namespace corvane::shellmesh
