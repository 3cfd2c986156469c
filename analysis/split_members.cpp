// Members cut at the joints on their lines, then into divisions.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "analysis/build_mesh.h"

namespace corvane::analysis {
namespace {

// The joints where elements end, in cubes of one size, so that a member
// looks only at the joints near its line. Which cube a joint falls in
// changes only how many joints a member looks at, never which it finds.
class JointGrid {
 public:
  JointGrid(const Building& building, double cell) : building_(building), cell_(cell) {
    for (size_t j = 0; j < building.joints.size(); ++j) {
      if (!building.joints[j].connected) continue;
      const auto joint = static_cast<std::int32_t>(j);
      all_.push_back(joint);
      Cube cube;
      if (CubeOf(JointPoint(building, joint), cube)) cubes_[cube].push_back(joint);
      else outside_.push_back(joint);
    }
  }

  // Calls `visit` once for each joint within `reach` of the box of a and b,
  // and maybe for others.
  template <class Visit>
  void ForEachNear(const Point3& a, const Point3& b, double reach, Visit visit) const {
    Cube low, high;
    const Point3 lowPoint{std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::min(a.z, b.z) - reach};
    const Point3 highPoint{std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach, std::max(a.z, b.z) + reach};
    bool byCubes = CubeOf(lowPoint, low) && CubeOf(highPoint, high);
    if (byCubes) {
      // Looking at every joint is cheaper than at more cubes than joints.
      const double cubes = (static_cast<double>(high.x - low.x) + 1) * (static_cast<double>(high.y - low.y) + 1) *
                           (static_cast<double>(high.z - low.z) + 1);
      byCubes = cubes <= static_cast<double>(all_.size());
    }
    if (!byCubes) {
      for (const std::int32_t joint : all_) visit(joint);
      return;
    }
    for (std::int64_t x = low.x; x <= high.x; ++x)
      for (std::int64_t y = low.y; y <= high.y; ++y)
        for (std::int64_t z = low.z; z <= high.z; ++z)
          if (const auto found = cubes_.find({x, y, z}); found != cubes_.end())
            for (const std::int32_t joint : found->second) visit(joint);
    for (const std::int32_t joint : outside_) visit(joint);
  }

 private:
  struct Cube {
    std::int64_t x = 0, y = 0, z = 0;
    bool operator==(const Cube&) const = default;
  };
  struct CubeHash {
    size_t operator()(const Cube& c) const {
      const auto mix = [](std::uint64_t h, std::int64_t v) {
        return (h ^ static_cast<std::uint64_t>(v)) * 0x100000001b3ULL;
      };
      return static_cast<size_t>(mix(mix(mix(0xcbf29ce484222325ULL, c.x), c.y), c.z));
    }
  };

  // The cube of a point; false for a point too far out for a cube index.
  bool CubeOf(const Point3& p, Cube& cube) const {
    constexpr double kFurthest = 1e15;
    const double q[] = {std::floor(p.x / cell_), std::floor(p.y / cell_), std::floor(p.z / cell_)};
    for (const double v : q)
      if (!(std::fabs(v) < kFurthest)) return false;
    cube = {static_cast<std::int64_t>(q[0]), static_cast<std::int64_t>(q[1]), static_cast<std::int64_t>(q[2])};
    return true;
  }

  const Building& building_;
  double cell_;
  std::vector<std::int32_t> all_;      // every joint, ascending
  std::vector<std::int32_t> outside_;  // those without a cube
  std::unordered_map<Cube, std::vector<std::int32_t>, CubeHash> cubes_;
};

// Why a member gets no element, or "" when it gets one.
std::string WhyLeftOut(const Building& b, const MeshOptions& options, const Member& m,
                       const std::optional<LocalAxes>& axes) {
  if (!HasLine(m)) return "no two distinct joints";
  if (!axes) return "no length";
  if (m.section == kNone || static_cast<size_t>(m.section) >= b.frameSections.size()) return "no section";
  const auto section = static_cast<size_t>(m.section);
  const std::vector<bool>& withProperties = options.sectionsWithProperties;
  if (!withProperties.empty() && (section >= withProperties.size() || !withProperties[section]))
    return "its section has no dimensions or properties";
  const std::int32_t material = b.frameSections[section].material;
  if (material == kNone || static_cast<size_t>(material) >= b.materials.size()) return "its section has no material";
  return "";
}

// A joint on a member's line, by its distance from the line's start.
struct Cut {
  double along = 0;
  std::int32_t joint = kNone;
};

}  // namespace

MemberRuns SplitMembersAtJoints(const Building& building, const MeshOptions& options) {
  MemberRuns result;
  std::vector<std::optional<LocalAxes>> axesOf(building.members.size());
  double lengths = 0;
  std::int32_t counted = 0;
  for (size_t k = 0; k < building.members.size(); ++k) {
    const Member& m = building.members[k];
    axesOf[k] = JointLineAxes(building, m);
    const std::string why = WhyLeftOut(building, options, m, axesOf[k]);
    if (!why.empty()) {
      result.leftOut.push_back({SourceKind::kMember, static_cast<std::int32_t>(k), m.line, why});
      axesOf[k].reset();
      continue;
    }
    lengths += Length(Minus(AsVector(JointPoint(building, m.jointJ)), AsVector(JointPoint(building, m.jointI))));
    ++counted;
  }
  // Cubes about a member long: a member looks at a few cubes around it.
  double cell = counted > 0 ? lengths / counted : 1.0;
  if (!(cell > 4 * options.jointTolerance) || !std::isfinite(cell)) cell = std::max(4 * options.jointTolerance, 1.0);
  const JointGrid grid(building, cell);
  const double tolerance = options.jointTolerance;
  std::vector<Cut> cuts;
  for (size_t k = 0; k < building.members.size(); ++k) {
    if (!axesOf[k]) continue;
    const Member& m = building.members[k];
    const bool fromI = RunsFromI(JointPoint(building, m.jointI), JointPoint(building, m.jointJ), *axesOf[k]);
    const std::int32_t first = fromI ? m.jointI : m.jointJ, last = fromI ? m.jointJ : m.jointI;
    const Point3 start = JointPoint(building, first), end = JointPoint(building, last);
    const Vector3 d = Minus(AsVector(end), AsVector(start));
    const double length = Length(d);
    cuts.clear();
    grid.ForEachNear(start, end, tolerance, [&](std::int32_t joint) {
      if (joint == first || joint == last) return;
      const Vector3 p = Minus(AsVector(JointPoint(building, joint)), AsVector(start));
      const double along = Dot(p, d) / length;
      if (!(along > tolerance && along < length - tolerance)) return;
      if (Length(Minus(p, Scaled(d, along / length))) <= tolerance) cuts.push_back({along, joint});
    });
    std::sort(cuts.begin(), cuts.end(),
              [](const Cut& a, const Cut& b) { return a.along != b.along ? a.along < b.along : a.joint < b.joint; });
    MemberRun run{static_cast<std::int32_t>(k), *axesOf[k], {{start, first}}};
    // Joints along the member from its start: one that lies within the
    // tolerance beyond the first of a group cuts the member at the same
    // place, and the group's cut is at its joint of the lowest index.
    std::vector<Cut> kept;
    double groupStart = 0;
    for (const Cut& cut : cuts) {
      if (!kept.empty() && cut.along - groupStart <= tolerance) {
        kept.back().joint = std::min(kept.back().joint, cut.joint);
        continue;
      }
      kept.push_back(cut);
      groupStart = cut.along;
    }
    for (const Cut& cut : kept) run.stations.push_back({JointPoint(building, cut.joint), cut.joint});
    run.stations.push_back({end, last});
    result.runs.push_back(std::move(run));
  }
  return result;
}

MemberRuns DivideRuns(MemberRuns runs, std::int32_t divisions) {
  if (divisions <= 1) return runs;
  for (MemberRun& run : runs.runs) {
    std::vector<Station> divided;
    divided.reserve((run.stations.size() - 1) * static_cast<size_t>(divisions) + 1);
    for (size_t s = 0; s + 1 < run.stations.size(); ++s) {
      const Vector3 a = AsVector(run.stations[s].position), b = AsVector(run.stations[s + 1].position);
      divided.push_back(run.stations[s]);
      for (std::int32_t k = 1; k < divisions; ++k)
        divided.push_back({AsPoint(Plus(a, Scaled(Minus(b, a), static_cast<double>(k) / divisions))), kNone});
    }
    divided.push_back(run.stations.back());
    run.stations = std::move(divided);
  }
  return runs;
}

}  // namespace corvane::analysis
