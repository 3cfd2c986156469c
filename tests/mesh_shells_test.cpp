// Walls and floors in the analysis mesh: each shell meshed to the beams
// around it and in it, its nodes shared with its neighbours and the
// members along its edges cut at them; the shells that get no element and
// why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "analysis/build_mesh.h"
#include "analysis/check_mesh.h"
#include "analysis/vector3.h"
#include "shellmesh/shellmesh.h"
#include "tests/mesh_buildings.h"

namespace corvane::testing {
namespace {

using analysis::AnalysisMesh;
using analysis::BuildAnalysisMesh;
using analysis::MeshOptions;
using analysis::NodeKind;
using analysis::ShellElement;
using analysis::Vector3;

Vector3 At(const AnalysisMesh& mesh, std::int32_t node) {
  return analysis::AsVector(mesh.nodes[static_cast<size_t>(node)].position);
}

// An element's corners, three or four.
std::vector<std::int32_t> Corners(const ShellElement& e) {
  return e.IsTriangle() ? std::vector<std::int32_t>{e.nodes[0], e.nodes[1], e.nodes[2]}
                        : std::vector<std::int32_t>{e.nodes[0], e.nodes[1], e.nodes[2], e.nodes[3]};
}

// Twice the area vector of a polygon (Newell's), along its normal by the
// right-hand rule.
Vector3 TwiceArea(const std::vector<Vector3>& corners) {
  Vector3 sum;
  for (size_t c = 1; c + 1 < corners.size(); ++c)
    sum = analysis::Plus(sum, analysis::Cross(analysis::Minus(corners[c], corners[0]),
                                              analysis::Minus(corners[c + 1], corners[0])));
  return sum;
}

// The checks every mesh of walls and floors must pass:
//  - CheckMesh finds nothing;
//  - the elements of each shell cover its area, and each turns the way its
//    shell's corners do (its normal along the shell's). The area is taken
//    along the shell's normal: any surface the corners' loop bounds has
//    that projected area, warped or flat;
//  - no two nodes other than released ends stand within 1e-6 m of each
//    other: shells that share an edge share its nodes;
//  - every node of a shell that lies on a member's line, between its ends,
//    is a node of that member's beams.
void ExpectConforming(const Building& building, const AnalysisMesh& mesh) {
  EXPECT_EQ(analysis::CheckMesh(mesh), std::vector<std::string>{});
  for (size_t s = 0; s < building.shells.size(); ++s) {
    SCOPED_TRACE("shell " + std::to_string(s));
    std::vector<Vector3> corners;
    for (int c = 0; c < AreaCorners(building.shells[s]); ++c)
      corners.push_back(analysis::AsVector(analysis::ShellCorner(building, building.shells[s], c)));
    const Vector3 shellArea = TwiceArea(corners);
    double covered = 0;
    bool any = false;
    for (const ShellElement& e : mesh.shells) {
      if (e.shell != static_cast<std::int32_t>(s)) continue;
      any = true;
      std::vector<Vector3> points;
      for (const std::int32_t node : Corners(e)) points.push_back(At(mesh, node));
      const Vector3 area = TwiceArea(points);
      EXPECT_GT(analysis::Dot(area, shellArea), 0) << "an element turned against its shell";
      covered += analysis::Dot(area, analysis::Unit(shellArea)) / 2;
    }
    if (any) {
      EXPECT_NEAR(covered, analysis::Length(shellArea) / 2, 1e-9 * analysis::Length(shellArea));
    }
  }
  for (size_t a = 0; a < mesh.nodes.size(); ++a)
    for (size_t b = a + 1; b < mesh.nodes.size(); ++b) {
      if (mesh.nodes[a].kind == NodeKind::kReleasedEnd || mesh.nodes[b].kind == NodeKind::kReleasedEnd) continue;
      const Vector3 apart = analysis::Minus(At(mesh, static_cast<std::int32_t>(a)), At(mesh, static_cast<std::int32_t>(b)));
      EXPECT_GT(analysis::Length(apart), 1e-6) << "nodes " << a + 1 << " and " << b + 1 << " stand together";
    }
  std::set<std::int32_t> shellNodes;
  for (const ShellElement& e : mesh.shells)
    for (const std::int32_t node : e.nodes) shellNodes.insert(node);
  for (size_t m = 0; m < building.members.size(); ++m) {
    const Member& member = building.members[m];
    const Vector3 i = analysis::AsVector(analysis::JointPoint(building, member.jointI));
    const Vector3 j = analysis::AsVector(analysis::JointPoint(building, member.jointJ));
    const Vector3 d = analysis::Minus(j, i);
    const double length = analysis::Length(d);
    std::set<std::int32_t> beamNodes;
    for (const analysis::Beam& beam : mesh.beams)
      if (beam.member == static_cast<std::int32_t>(m)) beamNodes.insert(beam.nodes.begin(), beam.nodes.end());
    for (const std::int32_t node : shellNodes) {
      const Vector3 p = analysis::Minus(At(mesh, node), i);
      const double along = analysis::Dot(p, d) / length;
      if (along < -1e-9 || along > length + 1e-9) continue;
      if (analysis::Length(analysis::Minus(p, analysis::Scaled(d, along / length))) > 1e-6) continue;
      EXPECT_TRUE(beamNodes.count(node)) << "node " << node + 1 << " lies on member " << m << " but is not its beams'";
    }
  }
}

// The number of beams each member became, in member order.
std::vector<size_t> PiecesOfMembers(const Building& building, const AnalysisMesh& mesh) {
  std::vector<size_t> pieces(building.members.size(), 0);
  for (const analysis::Beam& beam : mesh.beams) ++pieces[static_cast<size_t>(beam.member)];
  return pieces;
}

struct ShellCase {
  const char* what;
  std::function<void(SmallFrame&)> make;
  double shellSize;
  size_t quads, triangles;     // of the whole mesh; kNone-like huge for "any"
  std::vector<size_t> pieces;  // beams of each member
};

constexpr size_t kAny = static_cast<size_t>(-1);

// A floor bay of `x` by `y` m at height 3 from (x0, 0), on its four joints,
// each held; the joints' indices from `first`.
std::array<std::int32_t, 4> Bay(SmallFrame& f, double x0, double x, double y) {
  std::array<std::int32_t, 4> j{};
  const double corners[4][2] = {{x0, 0}, {x0 + x, 0}, {x0 + x, y}, {x0, y}};
  for (size_t c = 0; c < 4; ++c) j[c] = f.AddJoint(corners[c][0], corners[c][1], 3);
  return j;
}

TEST(MeshShells, WallsAndFloorsConformToTheBeamsAroundAndInThem) {
  const ShellCase cases[] = {
      {"a 6 x 6 m floor bay on four beams: 4 x 4 quadrilaterals, each beam in 4",
       [](SmallFrame& f) {
         const auto j = Bay(f, 0, 6, 6);
         for (size_t c = 0; c < 4; ++c) {
           f.Add(j[c], j[(c + 1) % 4]);
           f.Hold(j[c], kFixed);
         }
         f.AddShell({j[0], j[1], j[2], j[3]}, f.AddShellProperty(0.2));
       },
       1.5, 16, 0, {4, 4, 4, 4}},
      {"two slabs side by side share their edge and its beam",
       [](SmallFrame& f) {
         const auto a = Bay(f, 0, 6, 6);
         const std::int32_t b1 = f.AddJoint(12, 0, 3), b2 = f.AddJoint(12, 6, 3);
         f.Add(a[0], a[1]);
         f.Add(a[1], b1);
         f.Add(b1, b2);
         f.Add(b2, a[2]);
         f.Add(a[2], a[3]);
         f.Add(a[3], a[0]);
         f.Add(a[1], a[2]);
         for (const std::int32_t j : {a[0], b1, b2, a[3]}) f.Hold(j, kFixed);
         const std::int32_t slab = f.AddShellProperty(0.2);
         f.AddShell({a[0], a[1], a[2], a[3]}, slab);
         f.AddShell({a[1], b1, b2, a[2]}, slab);
       },
       1.5, 32, 0, {4, 4, 4, 4, 4, 4, 4}},
      {"two slabs side by side without a beam between them still share their nodes",
       [](SmallFrame& f) {
         const auto a = Bay(f, 0, 6, 6);
         const std::int32_t b1 = f.AddJoint(12, 0, 3), b2 = f.AddJoint(12, 6, 3);
         f.Add(a[0], b1);
         f.Add(a[3], b2);
         for (const std::int32_t j : {a[0], b1, b2, a[3]}) f.Hold(j, kFixed);
         const std::int32_t slab = f.AddShellProperty(0.2);
         f.AddShell({a[0], a[1], a[2], a[3]}, slab);
         f.AddShell({a[1], b1, b2, a[2]}, slab);
       },
       1.5, 32, 0, {8, 8}},
      {"a secondary beam across a floor gets the floor's nodes along it",
       [](SmallFrame& f) {
         const auto j = Bay(f, 0, 6, 6);
         const std::int32_t s0 = f.AddJoint(3, 0, 3), s1 = f.AddJoint(3, 6, 3);
         for (size_t c = 0; c < 4; ++c) {
           f.Add(j[c], j[(c + 1) % 4]);
           f.Hold(j[c], kFixed);
         }
         f.Add(s0, s1);
         f.AddShell({j[0], j[1], j[2], j[3]}, f.AddShellProperty(0.2));
       },
       1.5, kAny, kAny, {4, 4, 4, 4, 4}},
      {"a wall under a beam and between two columns conforms to all three",
       [](SmallFrame& f) {
         const std::int32_t foot0 = f.AddJoint(0, 0, 0), foot1 = f.AddJoint(6, 0, 0);
         const std::int32_t top0 = f.AddJoint(0, 0, 3), top1 = f.AddJoint(6, 0, 3);
         f.Add(foot0, top0);
         f.Add(foot1, top1);
         f.Add(top0, top1);
         f.Hold(foot0, kFixed);
         f.Hold(foot1, kFixed);
         f.AddShell({foot0, foot1, top1, top0}, f.AddShellProperty(0.25), ShellKind::kWall);
       },
       1.5, 8, 0, {2, 2, 4}},
      {"a column in the middle of a wall's plane is a line of the wall's mesh",
       [](SmallFrame& f) {
         const std::int32_t foot0 = f.AddJoint(0, 0, 0), foot1 = f.AddJoint(6, 0, 0);
         const std::int32_t top0 = f.AddJoint(0, 0, 3), top1 = f.AddJoint(6, 0, 3);
         const std::int32_t footMiddle = f.AddJoint(2, 0, 0), topMiddle = f.AddJoint(2, 0, 3);
         f.Add(footMiddle, topMiddle);
         f.Hold(foot0, kFixed);
         f.Hold(foot1, kFixed);
         f.Hold(footMiddle, kFixed);
         f.AddShell({foot0, foot1, top1, top0}, f.AddShellProperty(0.25), ShellKind::kWall);
       },
       1.5, kAny, kAny, {2}},
      {"a warped ramp piece on its beams: two flat triangles' meshes across its shorter diagonal",
       [](SmallFrame& f) {
         const std::int32_t a = f.AddJoint(0, 0, 3), b = f.AddJoint(6, 0, 3), c = f.AddJoint(6, 4, 3.6),
                            d = f.AddJoint(0, 4, 3.3);
         f.Add(a, b);
         f.Add(b, c);
         f.Add(c, d);
         f.Add(d, a);
         for (const std::int32_t j : {a, b, c, d}) f.Hold(j, kFixed);
         f.AddShell({a, b, c, d}, f.AddShellProperty(0.2));
       },
       1.5, kAny, kAny, {4, 3, 5, 3}},
      {"a three-cornered floor on its beams: triangles repeat their third node",
       [](SmallFrame& f) {
         const std::int32_t a = f.AddJoint(0, 0, 3), b = f.AddJoint(6, 0, 3), c = f.AddJoint(0, 6, 3);
         f.Add(a, b);
         f.Add(b, c);
         f.Add(c, a);
         for (const std::int32_t j : {a, b, c}) f.Hold(j, kFixed);
         f.AddShell({a, b, c}, f.AddShellProperty(0.2));
       },
       1.5, kAny, kAny, {4, 6, 4}},
  };
  for (const ShellCase& k : cases) {
    SCOPED_TRACE(k.what);
    SmallFrame frame;
    k.make(frame);
    MeshOptions options;
    options.shellSize = k.shellSize;
    const AnalysisMesh mesh = BuildAnalysisMesh(frame.building, options);
    EXPECT_EQ(mesh.leftOut.size(), 0u);
    size_t quads = 0, triangles = 0;
    for (const ShellElement& e : mesh.shells) ++(e.IsTriangle() ? triangles : quads);
    if (k.quads != kAny) {
      EXPECT_EQ(quads, k.quads);
    }
    if (k.triangles != kAny) {
      EXPECT_EQ(triangles, k.triangles);
    }
    EXPECT_GT(quads + triangles, 0u);
    EXPECT_EQ(PiecesOfMembers(frame.building, mesh), k.pieces);
    ExpectConforming(frame.building, mesh);
    for (const ShellElement& e : mesh.shells) {
      EXPECT_EQ(e.property, frame.building.shells[static_cast<size_t>(e.shell)].property);
      EXPECT_EQ(e.material, 0);
      EXPECT_EQ(e.line, frame.building.shells[static_cast<size_t>(e.shell)].line);
    }
  }
}

// The mesh's one order: joints' nodes, then the members', then the
// shells' by shell and place; elements by shell. Made twice, the mesh is
// the same node for node.
TEST(MeshShells, ShellNodesAndElementsComeLastInTheirShellsOrder) {
  SmallFrame frame;
  const auto a = Bay(frame, 0, 6, 5);
  const std::int32_t b1 = frame.AddJoint(12, 0, 3), b2 = frame.AddJoint(12, 5, 3);
  for (const std::int32_t j : {a[0], b1, b2, a[3]}) frame.Hold(j, kFixed);
  frame.Add(a[0], b1);
  frame.Add(b2, a[3]);
  const std::int32_t slab = frame.AddShellProperty(0.2);
  frame.AddShell({a[1], b1, b2, a[2]}, slab);
  frame.AddShell({a[0], a[1], a[2], a[3]}, slab);
  MeshOptions options;
  options.shellSize = 1.25;
  options.beamDivisions = 2;
  const AnalysisMesh mesh = BuildAnalysisMesh(frame.building, options);
  ASSERT_FALSE(mesh.shells.empty());
  int group = 0;
  std::pair<std::int32_t, std::int32_t> last{-1, -1};
  for (const analysis::Node& node : mesh.nodes) {
    const int kind = node.kind == NodeKind::kJoint ? 0 : node.kind == NodeKind::kShell ? 2 : 1;
    EXPECT_GE(kind, group);
    group = kind;
    if (node.kind == NodeKind::kShell) {
      EXPECT_LT(last, std::make_pair(node.shell, node.order));
      last = {node.shell, node.order};
    }
  }
  for (size_t e = 1; e < mesh.shells.size(); ++e) EXPECT_LE(mesh.shells[e - 1].shell, mesh.shells[e].shell);
  const AnalysisMesh again = BuildAnalysisMesh(frame.building, options);
  ASSERT_EQ(again.nodes.size(), mesh.nodes.size());
  for (size_t n = 0; n < mesh.nodes.size(); ++n) EXPECT_EQ(again.nodes[n].position, mesh.nodes[n].position);
  ASSERT_EQ(again.shells.size(), mesh.shells.size());
  for (size_t e = 0; e < mesh.shells.size(); ++e) EXPECT_EQ(again.shells[e].nodes, mesh.shells[e].nodes);
  ExpectConforming(frame.building, mesh);
}

struct LeftOutCase {
  const char* what;
  std::function<void(SmallFrame&, Shell&, MeshOptions&)> spoil;
  std::string why;
};

// A floor that cannot have elements is left out with its reason, and the
// beams around it are meshed as if it were not there.
TEST(MeshShells, AShellThatCannotHaveElementsIsLeftOutWithItsReason) {
  const LeftOutCase cases[] = {
      {"its property has no thickness",
       [](SmallFrame& f, Shell&, MeshOptions&) { f.building.shellProperties[0].thickness = 0; },
       "its property has no thickness"},
      {"no property", [](SmallFrame&, Shell& s, MeshOptions&) { s.property = kNone; }, "no wall or slab property"},
      {"no material", [](SmallFrame&, Shell& s, MeshOptions&) { s.material = kNone; }, "its property has no material"},
      {"a property the options rule out",
       [](SmallFrame&, Shell&, MeshOptions& o) { o.shellPropertiesWithProperties = {false}; },
       "its property has no thickness or material"},
      {"a corner twice", [](SmallFrame&, Shell& s, MeshOptions&) { s.joints[3] = s.joints[0]; },
       "no area: not three or four distinct corners"},
      {"corners in an order that crosses itself, its halves' areas cancelling: the mesher's reason",
       [](SmallFrame&, Shell& s, MeshOptions&) { std::swap(s.joints[2], s.joints[3]); },
       std::string(shellmesh::Describe(shellmesh::MeshStatus::kZeroArea))},
  };
  for (const LeftOutCase& k : cases) {
    SCOPED_TRACE(k.what);
    SmallFrame frame;
    const auto j = Bay(frame, 0, 6, 6);
    frame.Hold(j[0], kFixed);
    frame.Add(j[0], j[1]);
    frame.AddShell({j[0], j[1], j[2], j[3]}, frame.AddShellProperty(0.2));
    MeshOptions options;
    options.shellSize = 1.5;
    k.spoil(frame, frame.building.shells[0], options);
    const AnalysisMesh mesh = BuildAnalysisMesh(frame.building, options);
    EXPECT_TRUE(mesh.shells.empty());
    ASSERT_EQ(mesh.leftOut.size(), 1u);
    EXPECT_EQ(mesh.leftOut[0].kind, analysis::SourceKind::kShell);
    EXPECT_EQ(mesh.leftOut[0].index, 0);
    EXPECT_EQ(mesh.leftOut[0].line, 300);
    EXPECT_EQ(mesh.leftOut[0].why, k.why);
    EXPECT_EQ(PiecesOfMembers(frame.building, mesh), std::vector<size_t>{1});
  }
}

// Without shells the mesh is the members' alone; a shell size that is no
// length is refused.
TEST(MeshShells, TheOptionsTurnShellsOffAndRefuseASizeOfNoLength) {
  SmallFrame frame;
  const auto j = Bay(frame, 0, 6, 6);
  frame.Add(j[0], j[1]);
  frame.Hold(j[0], kFixed);
  frame.AddShell({j[0], j[1], j[2], j[3]}, frame.AddShellProperty(0.2));
  MeshOptions options;
  options.shells = false;
  const AnalysisMesh mesh = BuildAnalysisMesh(frame.building, options);
  EXPECT_TRUE(mesh.shells.empty());
  EXPECT_EQ(mesh.nodes.size(), 2u);
  EXPECT_EQ(mesh.leftOut.size(), 0u);
  for (const double size : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
    MeshOptions bad;
    bad.shellSize = size;
    EXPECT_THROW(BuildAnalysisMesh(frame.building, bad), std::invalid_argument) << size;
  }
}

}  // namespace
}  // namespace corvane::testing

namespace corvane::testing {
namespace {

// Openings in a 6 m square floor on its four edge beams, meshed at 1 m: no
// element stands in one, the elements cover the floor less the openings'
// parts inside it, and openings that touch each other or the floor's edge
// are cut all the same. An opening off the floor's plane cuts nothing.
TEST(MeshShells, OpeningsStayOpen) {
  using Polygon = std::vector<Point3>;
  struct Case {
    const char* what;
    std::vector<Polygon> openings;
    double open;  // m^2 of the floor left open
  };
  const Case cases[] = {
      {"one in the middle", {{{2, 2, 3}, {4, 2, 3}, {4, 4, 3}, {2, 4, 3}}}, 4},
      {"one at an edge: a notch", {{{2, 0, 3}, {4, 0, 3}, {4, 1.5, 3}, {2, 1.5, 3}}}, 3},
      {"two sharing an edge", {{{1, 1, 3}, {3, 1, 3}, {3, 2, 3}, {1, 2, 3}}, {{1, 2, 3}, {3, 2, 3}, {3, 4, 3}, {1, 4, 3}}}, 6},
      {"one half outside the floor: the part inside", {{{5, 2, 3}, {7, 2, 3}, {7, 3, 3}, {5, 3, 3}}}, 1},
      {"a triangle", {{{1, 1, 3}, {4, 1, 3}, {1, 4, 3}}}, 4.5},
      {"one a story below: none", {{{2, 2, 0}, {4, 2, 0}, {4, 4, 0}, {2, 4, 0}}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SmallFrame frame;
    const auto j = Bay(frame, 0, 6, 6);
    for (size_t k = 0; k < 4; ++k) {
      frame.Hold(j[k], kFixed);
      frame.Add(j[k], j[(k + 1) % 4]);
    }
    frame.AddShell({j[0], j[1], j[2], j[3]}, frame.AddShellProperty(0.2));
    for (const Polygon& corners : c.openings) {
      Opening opening;
      opening.name = "O";
      opening.story = 0;
      opening.cornerCount = static_cast<std::int32_t>(corners.size());
      std::copy(corners.begin(), corners.end(), opening.corners.begin());
      frame.building.openings.push_back(opening);
    }
    MeshOptions options;
    options.shellSize = 1.0;
    const AnalysisMesh mesh = BuildAnalysisMesh(frame.building, options);
    EXPECT_EQ(analysis::CheckMesh(mesh), std::vector<std::string>{});
    EXPECT_TRUE(mesh.leftOut.empty());
    double covered = 0;
    for (const ShellElement& e : mesh.shells) {
      std::vector<Vector3> points;
      Vector3 centre;
      for (const std::int32_t node : Corners(e)) {
        points.push_back(At(mesh, node));
        centre = analysis::Plus(centre, analysis::Scaled(At(mesh, node), 1.0 / static_cast<double>(Corners(e).size())));
      }
      covered += analysis::Length(TwiceArea(points)) / 2;
      for (const Polygon& corners : c.openings) {
        if (corners[0].z != 3) continue;
        // Inside: on the inner side of every edge of the convex opening.
        bool inside = true;
        for (size_t k = 0; k < corners.size(); ++k) {
          const Point3& a = corners[k];
          const Point3& b = corners[(k + 1) % corners.size()];
          inside = inside && (b.x - a.x) * (centre.y - a.y) - (b.y - a.y) * (centre.x - a.x) > 0;
        }
        EXPECT_FALSE(inside) << "an element at " << centre.x << " " << centre.y << " stands in an opening";
      }
    }
    EXPECT_NEAR(covered, 36 - c.open, 1e-9);
  }
}

}  // namespace
}  // namespace corvane::testing
