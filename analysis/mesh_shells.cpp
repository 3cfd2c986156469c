// Walls and floors meshed one by one with the region mesher, their nodes
// joined into one table: at the joints on them, and along the edges they
// share with each other.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>

#include "analysis/build_mesh.h"
#include "analysis/point_grid.h"
#include "analysis/vector3.h"
#include "shellmesh/shellmesh.h"

namespace corvane::analysis {
namespace {

// Why a shell gets no element before it is meshed, or "" when it may.
std::string WhyLeftOut(const Building& b, const MeshOptions& options, const Shell& s) {
  // An opening or a null area of four corners: no wall or floor, as in ETABS.
  if (s.kind == ShellKind::kOther && s.pointCount == 4) return "neither a wall nor a floor";
  if (!HasArea(s)) return "no area: not three or four distinct corners";
  if (s.property == kNone || static_cast<size_t>(s.property) >= b.shellProperties.size())
    return "no wall or slab property";
  const auto property = static_cast<size_t>(s.property);
  const std::vector<bool>& usable = options.shellPropertiesWithProperties;
  if (!usable.empty() && (property >= usable.size() || !usable[property]))
    return "its property has no thickness or material";
  const double thickness = b.shellProperties[property].thickness;
  if (!(thickness > 0) || !std::isfinite(thickness)) return "its property has no thickness";
  if (s.material == kNone || static_cast<size_t>(s.material) >= b.materials.size())
    return "its property has no material";
  return "";
}

struct Flat {
  double x = 0, y = 0;
};

// A shell's plane: its corners' normal (Newell's, right-hand rule) and two
// directions in it.
struct ShellPlane {
  Vector3 origin, u, v, normal;
  bool valid = false;
  Flat To2(const Point3& p) const {
    const Vector3 d = Minus(AsVector(p), origin);
    return {Dot(d, u), Dot(d, v)};
  }
  double Offset(const Point3& p) const { return Dot(Minus(AsVector(p), origin), normal); }
  Point3 To3(Flat p) const {
    const Vector3 v3 = Plus(origin, Plus(Scaled(u, p.x), Scaled(v, p.y)));
    return {v3.x, v3.y, v3.z};
  }
};

ShellPlane PlaneOf(const std::vector<Point3>& corners) {
  ShellPlane plane;
  Vector3 area;
  const Vector3 o = AsVector(corners[0]);
  for (size_t c = 1; c + 1 < corners.size(); ++c)
    area = Plus(area, Cross(Minus(AsVector(corners[c]), o), Minus(AsVector(corners[c + 1]), o)));
  const double twice = Length(area);
  const Vector3 edge = Minus(AsVector(corners[1]), o);
  if (!(twice > 0) || !std::isfinite(twice) || !(Length(edge) > 0)) return plane;
  plane.origin = o;
  plane.normal = Scaled(area, 1 / twice);
  const Vector3 along = Minus(edge, Scaled(plane.normal, Dot(edge, plane.normal)));
  if (!(Length(along) > 0)) return plane;
  plane.u = Unit(along);
  plane.v = Cross(plane.normal, plane.u);
  plane.valid = true;
  return plane;
}

// Distance from p to the segment a-b.
double DistanceToSegment(Flat p, Flat a, Flat b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  double t = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

bool InsidePolygon(Flat p, const std::vector<Flat>& polygon) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Flat a = polygon[i], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

double TwiceSignedArea(const std::vector<Flat>& polygon) {
  double twice = 0;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
    twice += polygon[j].x * polygon[i].y - polygon[i].x * polygon[j].y;
  return twice;
}

// The part of `polygon` inside the convex `outline` (Sutherland and
// Hodgman: clipped by each edge's inner half-plane in turn), or, where the
// outline is not convex, the polygon itself if no corner of it lies outside
// the outline by more than the tolerance, else nothing.
std::vector<Flat> ClipToOutline(std::vector<Flat> polygon, const std::vector<Flat>& outline, double tolerance) {
  const double turn = TwiceSignedArea(outline) > 0 ? 1.0 : -1.0;
  bool convex = true;
  const size_t n = outline.size();
  for (size_t c = 0; c < n; ++c) {
    const Flat a = outline[c], b = outline[(c + 1) % n], d = outline[(c + 2) % n];
    convex = convex && turn * ((b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x)) >= 0;
  }
  if (!convex) {
    for (const Flat p : polygon) {
      if (InsidePolygon(p, outline)) continue;
      bool onEdge = false;
      for (size_t c = 0; c < n; ++c) onEdge = onEdge || DistanceToSegment(p, outline[c], outline[(c + 1) % n]) <= tolerance;
      if (!onEdge) return {};
    }
    return polygon;
  }
  for (size_t c = 0; c < n && !polygon.empty(); ++c) {
    const Flat a = outline[c], b = outline[(c + 1) % n];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // How far a point lies inside the edge's line, in lengths.
    const auto depth = [&](Flat p) { return turn * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length; };
    std::vector<Flat> kept;
    for (size_t i = 0; i < polygon.size(); ++i) {
      const Flat p = polygon[i], q = polygon[(i + 1) % polygon.size()];
      const double dp = depth(p), dq = depth(q);
      if (dp >= -tolerance) kept.push_back(p);
      if ((dp < -tolerance && dq > tolerance) || (dp > tolerance && dq < -tolerance)) {
        const double t = dp / (dp - dq);
        kept.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
      }
    }
    polygon = std::move(kept);
  }
  return polygon;
}

shellmesh::Point3 ToMesher(const Point3& p) { return {p.x, p.y, p.z}; }
Point3 FromMesher(const shellmesh::Point3& p) { return {p.x, p.y, p.z}; }

// The nodes shells made on their edges and segments, by place: a node
// within the tolerance of one already made is that node.
class NodeMerger {
 public:
  explicit NodeMerger(double tolerance) : tolerance_(tolerance), cell_(2 * tolerance) {}

  // The first node made within the tolerance of p, looking only in the
  // cells the tolerance around p reaches: one mostly, at most eight.
  std::int32_t Find(const Point3& p, const std::vector<Node>& nodes) const {
    const Key low = KeyOf({p.x - tolerance_, p.y - tolerance_, p.z - tolerance_});
    const Key high = KeyOf({p.x + tolerance_, p.y + tolerance_, p.z + tolerance_});
    for (std::int64_t x = low.x; x <= high.x; ++x)
      for (std::int64_t y = low.y; y <= high.y; ++y)
        for (std::int64_t z = low.z; z <= high.z; ++z) {
          const auto found = cells_.find({x, y, z});
          if (found == cells_.end()) continue;
          for (std::int32_t node = found->second; node != kNone; node = next_[static_cast<size_t>(node)]) {
            const Point3& q = nodes[static_cast<size_t>(node)].position;
            if (std::hypot(p.x - q.x, p.y - q.y, p.z - q.z) <= tolerance_) return node;
          }
        }
    return kNone;
  }

  void Add(std::int32_t node, const Point3& p) {
    if (next_.size() <= static_cast<size_t>(node)) next_.resize(static_cast<size_t>(node) + 1, kNone);
    const auto [cell, added] = cells_.try_emplace(KeyOf(p), node);
    if (!added) {
      next_[static_cast<size_t>(node)] = cell->second;
      cell->second = node;
    }
  }

 private:
  struct Key {
    std::int64_t x = 0, y = 0, z = 0;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      // Each coordinate spread over the word (a multiplier of Fibonacci
      // hashing) before they are joined: neighbouring cells land far apart.
      const auto spread = [](std::int64_t v) { return static_cast<std::uint64_t>(v) * 0x9e3779b97f4a7c15ULL; };
      const std::uint64_t h = spread(k.x) ^ (spread(k.y) >> 21) ^ (spread(k.z) << 21) ^ (spread(k.z) >> 43);
      return static_cast<size_t>(h ^ (h >> 29));
    }
  };
  Key KeyOf(const Point3& p) const {
    // Coordinates far beyond any building share the last cell.
    const auto cell = [&](double v) {
      const double q = std::floor(v / cell_);
      return static_cast<std::int64_t>(std::clamp(q, -1e15, 1e15));
    };
    return {cell(p.x), cell(p.y), cell(p.z)};
  }

  double tolerance_, cell_;
  // Each cell's last node added, and each node's the one added before it
  // in its cell: lists without an allocation per cell.
  std::unordered_map<Key, std::int32_t, KeyHash> cells_;
  std::vector<std::int32_t> next_;
};

// What one shell gives the mesher, and the joint of each required point.
struct ShellRegion {
  shellmesh::Region region;
  std::vector<std::int32_t> pointJoints;
};

}  // namespace

Point3 ShellCorner(const Building& building, const Shell& shell, int corner) {
  const Point3& exact = shell.corners[static_cast<size_t>(corner)];
  return IsPlaced(exact) ? exact : JointPoint(building, shell.joints[static_cast<size_t>(corner)]);
}

ShellMeshes MeshShells(const Building& building, const MeshOptions& options) {
  ShellMeshes result;
  const double tolerance = options.jointTolerance;
  std::vector<std::string> why(building.shells.size());
  double diagonals = 0;
  std::int32_t counted = 0;
  for (size_t k = 0; k < building.shells.size(); ++k) {
    const Shell& shell = building.shells[k];
    why[k] = WhyLeftOut(building, options, shell);
    if (!why[k].empty()) continue;
    const Point3 a = ShellCorner(building, shell, 0), c = ShellCorner(building, shell, 2);
    const double diagonal = std::hypot(c.x - a.x, c.y - a.y, c.z - a.z);
    if (std::isfinite(diagonal)) {
      diagonals += diagonal;
      ++counted;
    }
  }
  // Cubes about a shell across: a shell looks at a few cubes around it.
  double cell = counted > 0 ? diagonals / counted : 1.0;
  if (!(cell > 4 * tolerance) || !std::isfinite(cell)) cell = std::max(4 * tolerance, 1.0);
  PointGrid joints(cell);
  for (size_t j = 0; j < building.joints.size(); ++j)
    if (building.joints[j].connected) {
      const auto joint = static_cast<std::int32_t>(j);
      joints.Add(joint, JointPoint(building, joint));
    }
  // The members at each joint, those with a line.
  std::vector<std::int32_t> memberStart(building.joints.size() + 1, 0), membersAt;
  for (const Member& m : building.members)
    if (HasLine(m)) {
      ++memberStart[static_cast<size_t>(m.jointI) + 1];
      ++memberStart[static_cast<size_t>(m.jointJ) + 1];
    }
  for (size_t j = 0; j < building.joints.size(); ++j) memberStart[j + 1] += memberStart[j];
  membersAt.resize(static_cast<size_t>(memberStart.back()));
  {
    std::vector<std::int32_t> next(memberStart.begin(), memberStart.end() - 1);
    for (size_t k = 0; k < building.members.size(); ++k) {
      const Member& m = building.members[k];
      if (!HasLine(m)) continue;
      membersAt[static_cast<size_t>(next[static_cast<size_t>(m.jointI)]++)] = static_cast<std::int32_t>(k);
      membersAt[static_cast<size_t>(next[static_cast<size_t>(m.jointJ)]++)] = static_cast<std::int32_t>(k);
    }
  }

  std::vector<std::int32_t> jointNode(building.joints.size(), kNone);
  NodeMerger merger(tolerance);
  std::vector<Point3> corners;
  std::vector<Flat> outline;
  std::vector<std::int32_t> found, members;
  std::vector<std::pair<std::int32_t, std::int32_t>> byJoint;  // a required point's joint and place
  std::vector<std::uint32_t> edgesOf;  // the outline edges each required point lies on, as bits
  std::vector<bool> onLine, used;
  std::vector<std::int32_t> nodeOf;
  std::vector<shellmesh::Quad> keptQuads;
  std::vector<shellmesh::Triangle> keptTriangles;

  // The mesh of the polygon through the shell's corners `cornerList` (in
  // that order), with the joints on it and the members between them, and
  // the joint of each required point.
  struct Piece {
    shellmesh::MeshResult meshed;
    std::vector<std::int32_t> pointJoints;
    ShellPlane plane;
    // The openings cut out of it (Building::openings), as the polygons in
    // its plane that are left open; those it could not be meshed around.
    std::vector<std::int32_t> openings, openingsNotCut;
    std::vector<std::vector<Flat>> holes;
  };
  // The openings of each story with all their corners placed.
  std::vector<std::vector<std::int32_t>> openingsOn;
  for (size_t k = 0; k < building.openings.size(); ++k) {
    const Opening& o = building.openings[k];
    const int n = std::min(o.cornerCount, 4);
    if (n < 3 || o.story < 0) continue;
    if (static_cast<size_t>(o.story) >= openingsOn.size()) openingsOn.resize(static_cast<size_t>(o.story) + 1);
    bool placed = true;
    for (int c = 0; c < n; ++c) placed = placed && IsPlaced(o.corners[static_cast<size_t>(c)]);
    if (placed) openingsOn[static_cast<size_t>(o.story)].push_back(static_cast<std::int32_t>(k));
  }
  std::vector<std::int32_t> cornerJoints;
  const auto meshPiece = [&](const Shell& shell, const std::vector<int>& cornerList) {
    Piece piece;
    const auto cornerCount = static_cast<int>(cornerList.size());
    corners.clear();
    cornerJoints.clear();
    for (const int c : cornerList) {
      const Point3 corner = ShellCorner(building, shell, c);
      corners.push_back(corner);
      // The corner's joint, where it stands there; a corner the file puts
      // elsewhere (a version 9 wall whose corners lie on other levels than
      // the joints the legacy stream draws it through) takes the joint that
      // does stand there, or none.
      std::int32_t joint = shell.joints[static_cast<size_t>(c)];
      if (!(Length(Minus(AsVector(JointPoint(building, joint)), AsVector(corner))) <= tolerance)) {
        joint = kNone;
        joints.ForEachNear(corner, corner, tolerance, [&](std::int32_t near) {
          if (Length(Minus(AsVector(JointPoint(building, near)), AsVector(corner))) <= tolerance &&
              (joint == kNone || near < joint))
            joint = near;
        });
      }
      cornerJoints.push_back(joint);
    }
    shellmesh::Region region;
    region.maxEdge = options.shellSize;
    region.tolerance = tolerance;
    std::vector<std::int32_t>& pointJoints = piece.pointJoints;
    for (int c = 0; c < cornerCount; ++c) {
      region.outline.push_back(ToMesher(corners[static_cast<size_t>(c)]));
      region.points.push_back(ToMesher(corners[static_cast<size_t>(c)]));
      pointJoints.push_back(cornerJoints[static_cast<size_t>(c)]);
    }
    const ShellPlane plane = piece.plane = PlaneOf(corners);
    edgesOf.assign(static_cast<size_t>(cornerCount), 0);
    for (int c = 0; c < cornerCount; ++c)
      edgesOf[static_cast<size_t>(c)] = (1u << c) | (1u << ((c + cornerCount - 1) % cornerCount));
    if (plane.valid) {
      outline.clear();
      for (const Point3& p : corners) outline.push_back(plane.To2(p));
      Point3 low = corners[0], high = corners[0];
      for (const Point3& p : corners) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
      }
      found.clear();
      joints.ForEachNear(low, high, tolerance, [&](std::int32_t joint) {
        if (std::find(cornerJoints.begin(), cornerJoints.end(), joint) != cornerJoints.end()) return;
        if (!(std::fabs(plane.Offset(JointPoint(building, joint))) <= tolerance)) return;
        found.push_back(joint);
      });
      std::sort(found.begin(), found.end());
      for (const std::int32_t joint : found) {
        const Flat p = plane.To2(JointPoint(building, joint));
        std::uint32_t edges = 0;
        for (int c = 0; c < cornerCount; ++c) {
          const Flat from = outline[static_cast<size_t>(c)], to = outline[static_cast<size_t>((c + 1) % cornerCount)];
          if (DistanceToSegment(p, from, to) <= tolerance) edges |= 1u << c;
        }
        if (edges == 0 && !InsidePolygon(p, outline)) continue;
        region.points.push_back(ToMesher(JointPoint(building, joint)));
        pointJoints.push_back(joint);
        edgesOf.push_back(edges);
      }
      // Members between two of the required points, but for those along an
      // edge: the mesh's element edges follow them.
      members.clear();
      for (const std::int32_t joint : pointJoints) {
        if (joint == kNone) continue;  // a corner where no joint stands
        const auto j = static_cast<size_t>(joint);
        for (std::int32_t at = memberStart[j]; at < memberStart[j + 1]; ++at)
          members.push_back(membersAt[static_cast<size_t>(at)]);
      }
      std::sort(members.begin(), members.end());
      members.erase(std::unique(members.begin(), members.end()), members.end());
      byJoint.clear();
      for (size_t p = 0; p < pointJoints.size(); ++p) byJoint.push_back({pointJoints[p], static_cast<std::int32_t>(p)});
      std::sort(byJoint.begin(), byJoint.end());
      const auto place = [&](std::int32_t joint) {
        const auto it = std::lower_bound(byJoint.begin(), byJoint.end(), std::make_pair(joint, std::int32_t{kNone}));
        return it == byJoint.end() || it->first != joint ? kNone : it->second;
      };
      for (const std::int32_t m : members) {
        const Member& member = building.members[static_cast<size_t>(m)];
        const std::int32_t from = place(member.jointI), to = place(member.jointJ);
        if (from == kNone || to == kNone) continue;
        if ((edgesOf[static_cast<size_t>(from)] & edgesOf[static_cast<size_t>(to)]) != 0) continue;
        const auto same = [&](const shellmesh::Segment& s) {
          return (s.from == from && s.to == to) || (s.from == to && s.to == from);
        };
        if (std::none_of(region.segments.begin(), region.segments.end(), same)) region.segments.push_back({from, to});
      }
      // The openings of its story in its plane, clipped to it: their
      // corners are required points and their edges required segments (but
      // along the outline), so that no element crosses one; the elements
      // inside are dropped once meshed. Openings may touch each other and
      // the outline.
      const size_t withoutOpenings = region.points.size(), segmentsBefore = region.segments.size();
      if (static_cast<size_t>(shell.story) < openingsOn.size()) {
        for (const std::int32_t k : openingsOn[static_cast<size_t>(shell.story)]) {
          const Opening& o = building.openings[static_cast<size_t>(k)];
          std::vector<Flat> polygon;
          bool inPlane = true;
          for (int c = 0; c < std::min(o.cornerCount, 4); ++c) {
            const Point3& p = o.corners[static_cast<size_t>(c)];
            inPlane = inPlane && std::fabs(plane.Offset(p)) <= tolerance;
            polygon.push_back(plane.To2(p));
          }
          if (!inPlane) continue;
          polygon = ClipToOutline(std::move(polygon), outline, tolerance);
          if (polygon.size() < 3 || !(std::fabs(TwiceSignedArea(polygon)) > tolerance * tolerance)) continue;
          const auto first = static_cast<std::int32_t>(region.points.size());
          for (const Flat p : polygon) {
            std::uint32_t edges = 0;
            for (int c = 0; c < cornerCount; ++c)
              if (DistanceToSegment(p, outline[static_cast<size_t>(c)],
                                    outline[static_cast<size_t>((c + 1) % cornerCount)]) <= tolerance)
                edges |= 1u << c;
            region.points.push_back(ToMesher(plane.To3(p)));
            pointJoints.push_back(kNone);
            edgesOf.push_back(edges);
          }
          const auto at = [&](std::int32_t point) { return region.points[static_cast<size_t>(point)]; };
          const auto near = [&](const shellmesh::Point3& a, const shellmesh::Point3& b) {
            return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z) <= tolerance;
          };
          const auto m = static_cast<std::int32_t>(polygon.size());
          for (std::int32_t e = 0; e < m; ++e) {
            const std::int32_t from = first + e, to = first + (e + 1) % m;
            if ((edgesOf[static_cast<size_t>(from)] & edgesOf[static_cast<size_t>(to)]) != 0) continue;
            const auto same = [&](const shellmesh::Segment& s) {
              return (near(at(s.from), at(from)) && near(at(s.to), at(to))) ||
                     (near(at(s.from), at(to)) && near(at(s.to), at(from)));
            };
            if (std::none_of(region.segments.begin(), region.segments.end(), same)) region.segments.push_back({from, to});
          }
          piece.openings.push_back(k);
          piece.holes.push_back(std::move(polygon));
        }
      }
      if (!piece.openings.empty()) {
        piece.meshed = shellmesh::MeshRegion(region);
        if (piece.meshed.status == shellmesh::MeshStatus::kMeshed) return piece;
        // Meshed without them: they stay closed, and are named.
        region.points.resize(withoutOpenings);
        pointJoints.resize(withoutOpenings);
        region.segments.resize(segmentsBefore);
        edgesOf.resize(withoutOpenings);
        piece.openingsNotCut = std::move(piece.openings);
        piece.openings.clear();
        piece.holes.clear();
      }
    }
    piece.meshed = shellmesh::MeshRegion(region);
    if (piece.meshed.status == shellmesh::MeshStatus::kSegmentOutside) {
      // A member between two points of a shell that is not convex may leave
      // it: the shell is meshed without its members, which then meet it at
      // their joints only.
      region.segments.clear();
      piece.meshed = shellmesh::MeshRegion(region);
    }
    return piece;
  };

  std::vector<Piece> pieces;
  for (size_t k = 0; k < building.shells.size(); ++k) {
    const Shell& shell = building.shells[k];
    const auto index = static_cast<std::int32_t>(k);
    if (!why[k].empty()) {
      result.leftOut.push_back({SourceKind::kShell, index, shell.line, why[k]});
      continue;
    }
    const int cornerCount = AreaCorners(shell);
    pieces.clear();
    pieces.push_back(meshPiece(shell, cornerCount == 4 ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{0, 1, 2}));
    const shellmesh::MeshStatus status = pieces[0].meshed.status;
    if (status == shellmesh::MeshStatus::kNotPlanar && cornerCount == 4) {
      // A warped quadrilateral (a ramp's piece of a helix): two flat
      // triangles across its shorter diagonal, turning as it does. Both cut
      // the diagonal alike, so their nodes on it are shared.
      const auto at = [&](int c) { return AsVector(ShellCorner(building, shell, c)); };
      const bool first = Length(Minus(at(2), at(0))) <= Length(Minus(at(3), at(1)));
      pieces.clear();
      pieces.push_back(meshPiece(shell, first ? std::vector<int>{0, 1, 2} : std::vector<int>{1, 2, 3}));
      pieces.push_back(meshPiece(shell, first ? std::vector<int>{0, 2, 3} : std::vector<int>{1, 3, 0}));
    }
    const auto refused = std::find_if(pieces.begin(), pieces.end(), [](const Piece& p) {
      return p.meshed.status != shellmesh::MeshStatus::kMeshed;
    });
    if (refused != pieces.end()) {
      const shellmesh::MeshStatus reason = pieces.size() > 1 ? status : refused->meshed.status;
      result.leftOut.push_back({SourceKind::kShell, index, shell.line, std::string(shellmesh::Describe(reason))});
      continue;
    }
    std::int32_t placed = 0;  // nodes of the shell's pieces before this one
    const size_t elementsBefore = result.elements.size();
    for (const Piece& piece : pieces) {
      const shellmesh::ShellMesh& mesh = piece.meshed.mesh;
      for (const std::int32_t opening : piece.openingsNotCut)
        result.leftOut.push_back({SourceKind::kOpening, opening, building.openings[static_cast<size_t>(opening)].line,
                                  "the mesh of " + shell.name + " could not be cut around it"});
      // The elements outside every opening, and the nodes they use.
      const auto open = [&](std::initializer_list<std::int32_t> nodes) {
        if (piece.holes.empty()) return false;
        Flat centre;
        for (const std::int32_t n : nodes) {
          const Flat p = piece.plane.To2(FromMesher(mesh.nodes[static_cast<size_t>(n)].position));
          centre.x += p.x / static_cast<double>(nodes.size());
          centre.y += p.y / static_cast<double>(nodes.size());
        }
        return std::any_of(piece.holes.begin(), piece.holes.end(),
                           [&](const std::vector<Flat>& hole) { return InsidePolygon(centre, hole); });
      };
      keptQuads.clear();
      keptTriangles.clear();
      used.assign(mesh.nodes.size(), false);
      for (const shellmesh::Quad& q : mesh.quads)
        if (!open({q[0], q[1], q[2], q[3]})) keptQuads.push_back(q);
      for (const shellmesh::Triangle& t : mesh.triangles)
        if (!open({t[0], t[1], t[2]})) keptTriangles.push_back(t);
      for (const shellmesh::Quad& q : keptQuads)
        for (const std::int32_t n : q) used[static_cast<size_t>(n)] = true;
      for (const shellmesh::Triangle& t : keptTriangles)
        for (const std::int32_t n : t) used[static_cast<size_t>(n)] = true;
      onLine.assign(mesh.nodes.size(), false);
      for (const auto& edge : mesh.outlineEdgeNodes)
        for (const std::int32_t node : edge) onLine[static_cast<size_t>(node)] = true;
      for (const auto& segment : mesh.segmentNodes)
        for (const std::int32_t node : segment) onLine[static_cast<size_t>(node)] = true;
      nodeOf.assign(mesh.nodes.size(), kNone);
      for (size_t n = 0; n < mesh.nodes.size(); ++n) {
        if (!used[n]) continue;
        const shellmesh::Node& node = mesh.nodes[n];
        if (node.input != shellmesh::kNoInput && piece.pointJoints[static_cast<size_t>(node.input)] != kNone) {
          const std::int32_t joint = piece.pointJoints[static_cast<size_t>(node.input)];
          std::int32_t& at = jointNode[static_cast<size_t>(joint)];
          if (at == kNone) {
            at = static_cast<std::int32_t>(result.nodes.size());
            result.nodes.push_back({JointPoint(building, joint), NodeKind::kJoint, joint, kNone, 0});
          }
          nodeOf[n] = at;
          continue;
        }
        const Point3 position = FromMesher(node.position);
        if (onLine[n]) {
          const std::int32_t same = merger.Find(position, result.nodes);
          if (same != kNone) {
            nodeOf[n] = same;
            continue;
          }
        }
        nodeOf[n] = static_cast<std::int32_t>(result.nodes.size());
        result.nodes.push_back(
            {position, NodeKind::kShell, kNone, kNone, placed + static_cast<std::int32_t>(n), index});
        if (onLine[n]) {
          merger.Add(nodeOf[n], position);
          result.lineNodes.push_back(nodeOf[n]);
        }
      }
      placed += static_cast<std::int32_t>(mesh.nodes.size());
      const auto add = [&](std::array<std::int32_t, 4> nodes) {
        for (std::int32_t& node : nodes) node = nodeOf[static_cast<size_t>(node)];
        result.elements.push_back({nodes, shell.property, shell.material, index, shell.line});
      };
      for (const shellmesh::Quad& q : keptQuads) add({q[0], q[1], q[2], q[3]});
      for (const shellmesh::Triangle& t : keptTriangles) add({t[0], t[1], t[2], t[2]});
    }
    if (result.elements.size() == elementsBefore)
      result.leftOut.push_back({SourceKind::kShell, index, shell.line, "wholly in openings"});
  }
  return result;
}

}  // namespace corvane::analysis
