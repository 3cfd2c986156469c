// The analysis mesh solved: a test-side linear static solve of small
// frames checked against answers worked out by hand, and every solve's
// reactions against its loads. The mesh's cuts, divisions, axes, released
// ends and supports all show in the figures: a wrong axis takes the wrong
// inertia, a missing tie leaves a mechanism, a tie too many carries moment.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iostream>
#include <numbers>
#include <utility>
#include <vector>

#include "analysis/build_mesh.h"
#include "analysis/check_mesh.h"
#include "tests/mesh_buildings.h"
#include "tests/test_support.h"
#include "writer/current/sections.h"
#include "tests/solve/equilibrium.h"
#include "tests/solve/frame_solver.h"

namespace corvane::testing {
namespace {

using analysis::AnalysisMesh;
using analysis::BuildAnalysisMesh;
using analysis::MeshOptions;

constexpr double kStrong = kWidth * kDepth * kDepth * kDepth / 12;  // about local 3: load along local 2
constexpr double kWeak = kDepth * kWidth * kWidth * kWidth / 12;    // about local 2: load along local 3
constexpr double kArea = kWidth * kDepth;

// The node standing at a point.
std::int32_t NodeAt(const AnalysisMesh& mesh, double x, double y, double z) {
  for (size_t n = 0; n < mesh.nodes.size(); ++n) {
    const Point3& p = mesh.nodes[n].position;
    if (std::hypot(p.x - x, p.y - y, p.z - z) < 1e-9 && mesh.nodes[n].kind != analysis::NodeKind::kReleasedEnd)
      return static_cast<std::int32_t>(n);
  }
  ADD_FAILURE() << "no node at " << x << " " << y << " " << z;
  return 0;
}

struct CantileverCase {
  const char* what;
  analysis::Vector3 along;  // unit direction from the fixed end
  double angle;             // of the member, degrees
  analysis::Vector3 load;   // unit direction of the tip load
  double inertia;
};

// A 6 m cantilever fixed at the origin, cut by a joint at 2 m and divided:
// the tip deflects P L^3 / (3 E I) along the load, with I the inertia the
// member's axes give for that direction.
TEST(MeshSolve, ACantileverTipDeflectsByPL3Over3EI) {
  const double r = std::sqrt(0.5), c = std::sqrt(3.0) / 2;
  const CantileverCase cases[] = {
      {"beam along X, load down: along local 2", {1, 0, 0}, 0, {0, 0, -1}, kStrong},
      {"beam along X, load along Y: local 3", {1, 0, 0}, 0, {0, 1, 0}, kWeak},
      {"beam along X turned 90 degrees, load down: local 3", {1, 0, 0}, 90, {0, 0, -1}, kWeak},
      {"beam along -Y, load down", {0, -1, 0}, 0, {0, 0, -1}, kStrong},
      {"beam at 30 degrees in plan, load down", {c, 0.5, 0}, 0, {0, 0, -1}, kStrong},
      {"beam at 30 degrees in plan, load across it", {c, 0.5, 0}, 0, {0.5, -c, 0}, kWeak},
      {"column, load along X: local 2", {0, 0, 1}, 0, {1, 0, 0}, kStrong},
      {"column, load along Y: local 3", {0, 0, 1}, 0, {0, 1, 0}, kWeak},
      {"column turned 45 degrees, load along its local 2", {0, 0, 1}, 45, {r, r, 0}, kStrong},
      {"brace, load square to it in its vertical plane", {0.8, 0, 0.6}, 0, {-0.6, 0, 0.8}, kStrong},
  };
  const double length = 6, force = 10;
  for (const CantileverCase& k : cases) {
    for (const std::int32_t divisions : {1, 3}) {
      SCOPED_TRACE(std::string(k.what) + (divisions == 1 ? "" : ", three divisions"));
      SmallFrame frame;
      const std::int32_t fixed = frame.AddJoint(0, 0, 0);
      const std::int32_t tip = frame.AddJoint(length * k.along.x, length * k.along.y, length * k.along.z);
      frame.AddJoint(2 * k.along.x, 2 * k.along.y, 2 * k.along.z);  // cuts it
      frame.Add(fixed, tip).angle = k.angle;
      frame.Hold(fixed, kFixed);
      MeshOptions options;
      options.beamDivisions = divisions;
      const AnalysisMesh mesh = BuildAnalysisMesh(frame.building, options);
      ASSERT_EQ(mesh.beams.size(), static_cast<size_t>(2 * divisions));
      ASSERT_EQ(analysis::CheckMesh(mesh), std::vector<std::string>{});
      const std::int32_t tipNode = NodeAt(mesh, length * k.along.x, length * k.along.y, length * k.along.z);
      const std::vector<NodeLoad> loads = {{tipNode, {force * k.load.x, force * k.load.y, force * k.load.z, 0, 0, 0}}};
      const FrameSolution solution = SolveFrame(mesh, frame.building, loads);
      ASSERT_TRUE(solution.solved);
      const std::array<double, 6>& u = solution.displacements[static_cast<size_t>(tipNode)];
      const double along = u[0] * k.load.x + u[1] * k.load.y + u[2] * k.load.z;
      const double expected = force * length * length * length / (3 * kElasticModulus * k.inertia);
      EXPECT_NEAR(along, expected, 1e-9 * expected);
      ExpectLoadsBalanced(mesh, solution, loads, length, 1e-6);
    }
  }
}

// Two 6 m beams pinned (M3 released) at both sides of a 4 m column's top,
// held down only at their far ends; 10 kN down at the middle of the second.
// It spans simply from the column, which shortens under half the load: the
// middle sinks P L^3 / (48 E I) plus half that, and the column takes no
// moment. Turned in plan, the ties about the skewed axes are equations.
TEST(MeshSolve, PinnedEndsCarryNoMomentAndTheirTiesCarryTheRest) {
  for (const double degrees : {0.0, 30.0}) {
    SCOPED_TRACE(degrees);
    const double c = std::cos(degrees * std::numbers::pi / 180), s = std::sin(degrees * std::numbers::pi / 180);
    const auto at = [&](SmallFrame& f, double along, double z) { return f.AddJoint(along * c, along * s, z); };
    SmallFrame frame;
    const std::int32_t near = at(frame, -6, 4), top = at(frame, 0, 4), far = at(frame, 6, 4), base = at(frame, 0, 0);
    frame.Add(near, top, {}, kMomentM3);
    frame.Add(top, far, kMomentM3);
    frame.Add(base, top);
    frame.Hold(base, kFixed);
    frame.Hold(near, {false, false, true, false, false, false});
    frame.Hold(far, {false, false, true, false, false, false});
    MeshOptions options;
    options.beamDivisions = 2;
    const AnalysisMesh mesh = BuildAnalysisMesh(frame.building, options);
    ASSERT_EQ(analysis::CheckMesh(mesh), std::vector<std::string>{});
    EXPECT_EQ(mesh.couplings.size(), degrees == 0 ? 5u : 4u);
    EXPECT_EQ(mesh.equations.size(), degrees == 0 ? 0u : 2u);
    const double force = 10, span = 6, column = 4;
    const std::int32_t middle = NodeAt(mesh, 3 * c, 3 * s, 4);
    const std::vector<NodeLoad> loads = {{middle, {0, 0, -force, 0, 0, 0}}};
    const FrameSolution solution = SolveFrame(mesh, frame.building, loads);
    ASSERT_TRUE(solution.solved);
    const double shortening = force / 2 * column / (kElasticModulus * kArea);
    const double expected = force * span * span * span / (48 * kElasticModulus * kStrong) + shortening / 2;
    EXPECT_NEAR(-solution.displacements[static_cast<size_t>(middle)][2], expected, 1e-9 * expected);
    const std::array<double, 6>& atBase = solution.reactions[static_cast<size_t>(NodeAt(mesh, 0, 0, 0))];
    EXPECT_NEAR(atBase[2], force / 2, 1e-9 * force);
    for (size_t f : {3u, 4u, 5u}) EXPECT_NEAR(atBase[f], 0, 1e-9 * force * span) << "base moment " << f;
    ExpectLoadsBalanced(mesh, solution, loads, span, 1e-6);
  }
}

// Two 6 m spans pinned (M3 released) on both sides of a joint held fixed,
// held down at their far ends; 10 kN down at the middle of the first. The
// released ends share the held joint's freedoms through their ties, so the
// held joint takes half the load and, the ends being pinned, no moment
// about the axis they turn about; the far support the other half. A torque
// about the first span, free to twist at its far end, goes to the held
// joint whole.
// Turned in plan, the ties about the skewed axes are equations on a held
// node, and the reaction comes back through them.
TEST(MeshSolve, EndsPinnedAtAHeldJointPassItAllButTheirMoment) {
  for (const double degrees : {0.0, 30.0}) {
    SCOPED_TRACE(degrees);
    const double c = std::cos(degrees * std::numbers::pi / 180), s = std::sin(degrees * std::numbers::pi / 180);
    SmallFrame frame;
    const std::int32_t near = frame.AddJoint(-6 * c, -6 * s, 0), held = frame.AddJoint(0, 0, 0);
    const std::int32_t far = frame.AddJoint(6 * c, 6 * s, 0);
    frame.Add(near, held, {}, kMomentM3);
    frame.Add(held, far, kMomentM3);
    frame.Hold(held, kFixed);
    frame.Hold(near, {true, true, true, false, false, false});
    frame.Hold(far, {false, false, true, false, false, false});
    MeshOptions options;
    options.beamDivisions = 2;
    const AnalysisMesh mesh = BuildAnalysisMesh(frame.building, options);
    ASSERT_EQ(analysis::CheckMesh(mesh), std::vector<std::string>{});
    // The ends share the held joint's freedoms by equations: a held
    // freedom is in no coupled set.
    EXPECT_TRUE(mesh.couplings.empty());
    const double force = 10, span = 6;
    const double torque = 3;  // about the first span's axis
    const std::vector<NodeLoad> loads = {{NodeAt(mesh, -3 * c, -3 * s, 0), {0, 0, -force, torque * c, torque * s, 0}}};
    const FrameSolution solution = SolveFrame(mesh, frame.building, loads);
    ASSERT_TRUE(solution.solved);
    const std::int32_t heldNode = NodeAt(mesh, 0, 0, 0);
    const std::array<double, 6>& atHeld = solution.reactions[static_cast<size_t>(heldNode)];
    EXPECT_NEAR(atHeld[2], force / 2, 1e-9 * force);
    // No moment about the spans' local 3 axis (horizontal, square to them);
    // all the torque, through the tie about local 1.
    EXPECT_NEAR(-s * atHeld[3] + c * atHeld[4], 0, 1e-9 * force * span);
    EXPECT_NEAR(c * atHeld[3] + s * atHeld[4], -torque, 1e-9 * torque);
    EXPECT_NEAR(solution.reactions[static_cast<size_t>(NodeAt(mesh, -6 * c, -6 * s, 0))][2], force / 2, 1e-9 * force);
    EXPECT_NEAR(solution.reactions[static_cast<size_t>(NodeAt(mesh, 6 * c, 6 * s, 0))][2], 0, 1e-9 * force);
    // The released ends' own nodes carry no reaction: it stands at the joint's.
    for (size_t n = 0; n < mesh.nodes.size(); ++n) {
      if (mesh.nodes[n].kind != analysis::NodeKind::kReleasedEnd) continue;
      for (size_t f = 0; f < 6; ++f) EXPECT_EQ(solution.reactions[n][f], 0) << "end node " << n << " freedom " << f;
    }
    ExpectLoadsBalanced(mesh, solution, loads, span, 1e-6);
  }
}

// A cantilever of two members pinned to each other at 3 m is a mechanism:
// the solve finds it singular and says where, and without the release it
// solves.
TEST(MeshSolve, APinInACantileverIsAMechanism) {
  SmallFrame frame;
  const std::int32_t fixed = frame.AddJoint(0, 0, 0), middle = frame.AddJoint(3, 0, 0), tip = frame.AddJoint(6, 0, 0);
  frame.Add(fixed, middle);
  frame.Add(middle, tip, kMomentM3);
  frame.Hold(fixed, kFixed);
  const std::vector<NodeLoad> none;
  const AnalysisMesh pinned = BuildAnalysisMesh(frame.building);
  const FrameSolution free = SolveFrame(pinned, frame.building, none);
  EXPECT_FALSE(free.solved);
  // Named where it is: the turn about Y (local 3) at the pin.
  ASSERT_EQ(free.mechanism.size(), 1u);
  EXPECT_EQ(free.mechanism[0].freedom, 4);
  const Point3& at = pinned.nodes[static_cast<size_t>(free.mechanism[0].node)].position;
  EXPECT_EQ(at, (Point3{3, 0, 0}));
  MeshOptions options;
  options.releases = false;
  EXPECT_TRUE(SolveFrame(BuildAnalysisMesh(frame.building, options), frame.building, none).solved);
}

// A line of members that nothing turns with about its axis (beams between
// pinned supports) would spin freely: the mesh holds each such line at one
// node by an equation in the rotations along its axis, and the frame
// solves. A column at one end, fixed supports, or a beam crossing the line
// hold it already, and no equation is added.
TEST(MeshSolve, LinesNothingHoldsAboutTheirAxisAreHeldThere) {
  constexpr Freedoms kPinned{true, true, true, false, false, false};
  struct Case {
    const char* what;
    std::vector<std::array<double, 3>> joints;
    std::vector<std::array<std::int32_t, 2>> members;
    std::vector<std::pair<std::int32_t, Freedoms>> supports;
    size_t holds;  // equations holding a line
    size_t terms;  // in the first of them
  };
  const Case cases[] = {
      {"a beam along Y on pins", {{0, 0, 0}, {0, 6, 0}}, {{0, 1}}, {{0, kPinned}, {1, kPinned}}, 1, 1},
      {"two beams in line on pins", {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}}, {{0, 1}, {1, 2}}, {{0, kPinned}, {2, kPinned}}, 1, 1},
      {"a skewed beam on pins", {{0, 0, 0}, {3, 4, 0}}, {{0, 1}}, {{0, kPinned}, {1, kPinned}}, 1, 2},
      {"a beam on fixed supports", {{0, 0, 0}, {0, 6, 0}}, {{0, 1}}, {{0, kFixed}, {1, kFixed}}, 0, 0},
      {"a beam on a pin and a fixed column", {{0, 0, 3}, {0, 6, 3}, {0, 6, 0}}, {{0, 1}, {2, 1}},
       {{0, kPinned}, {2, kFixed}}, 0, 0},
      {"two crossing beams on pins", {{0, 0, 0}, {6, 0, 0}, {3, -3, 0}, {3, 3, 0}, {3, 0, 0}},
       {{0, 4}, {4, 1}, {2, 4}, {4, 3}}, {{0, kPinned}, {1, kPinned}, {2, kPinned}, {3, kPinned}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SmallFrame frame;
    for (const auto& [x, y, z] : c.joints) frame.AddJoint(x, y, z);
    for (const auto& [i, j] : c.members) frame.Add(i, j);
    for (const auto& [joint, held] : c.supports) frame.Hold(joint, held);
    const AnalysisMesh mesh = BuildAnalysisMesh(frame.building);
    EXPECT_EQ(analysis::CheckMesh(mesh), std::vector<std::string>{});
    std::vector<const analysis::ConstraintEquation*> holds;
    for (const analysis::ConstraintEquation& e : mesh.equations)
      if (e.holdsSpin) holds.push_back(&e);
    ASSERT_EQ(holds.size(), c.holds);
    if (!holds.empty()) {
      EXPECT_EQ(holds[0]->terms.size(), c.terms);
      EXPECT_EQ(holds[0]->member, 0);
    }
    // With the holds, no case is a mechanism.
    const std::vector<NodeLoad> none;
    const FrameSolution solution = SolveFrame(mesh, frame.building, none);
    EXPECT_TRUE(solution.solved) << solution.mechanism.size() << " freedoms free";
  }
}

// A 6 m square floor, 0.2 thick, meshed into 6 x 6 quadrilaterals of 1 m
// on four edge beams, which the mesh cuts at the floor's edge nodes, on
// four 3 m columns fixed at their feet; 5 kPa over it, shared by each
// element's four nodes. Shells and beams solve together: each foot takes a
// quarter of the load, the floor's middle sinks below the beams' middles,
// and the supports take it all.
TEST(MeshSolve, AFloorOnItsBeamsSolvesWithThem) {
  SmallFrame frame;
  const double side = 6, height = 3, thickness = 0.2, pressure = 5;
  std::int32_t top[4], foot[4];
  const double corners[4][2] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
  for (int c = 0; c < 4; ++c) {
    foot[c] = frame.AddJoint(corners[c][0], corners[c][1], 0);
    top[c] = frame.AddJoint(corners[c][0], corners[c][1], height);
  }
  for (int c = 0; c < 4; ++c) {
    frame.Add(foot[c], top[c]);
    frame.Add(top[c], top[(c + 1) % 4]);
    frame.Hold(foot[c], kFixed);
  }
  frame.AddShell({top[0], top[1], top[2], top[3]}, frame.AddShellProperty(thickness));
  MeshOptions options;
  options.shellSize = 1;
  const AnalysisMesh mesh = BuildAnalysisMesh(frame.building, options);
  ASSERT_EQ(analysis::CheckMesh(mesh), std::vector<std::string>{});
  ASSERT_EQ(mesh.shells.size(), 36u);
  std::vector<NodeLoad> loads;
  const double share = -pressure * 1.0 * 1.0 / 4;
  for (const analysis::ShellElement& shell : mesh.shells)
    for (const std::int32_t node : shell.nodes) loads.push_back({node, {0, 0, share, 0, 0, 0}});
  const FrameSolution solution = SolveFrame(mesh, frame.building, loads);
  ASSERT_TRUE(solution.solved);
  const double total = pressure * side * side;
  for (int c = 0; c < 4; ++c)
    EXPECT_NEAR(solution.reactions[static_cast<size_t>(NodeAt(mesh, corners[c][0], corners[c][1], 0))][2], total / 4,
                1e-9 * total);
  const double middle = solution.displacements[static_cast<size_t>(NodeAt(mesh, side / 2, side / 2, height))][2];
  const double beamMiddle = solution.displacements[static_cast<size_t>(NodeAt(mesh, side / 2, 0, height))][2];
  EXPECT_LT(beamMiddle, 0);
  EXPECT_LT(middle, beamMiddle);
  ExpectLoadsBalanced(mesh, solution, loads, side, 1e-6);
}

// A wall 2 m long, 6 m high and 0.2 thick, standing on its base (every node
// there held), meshed into 4 x 12 squares of 0.5 m, pushed along its length
// by 100 kN spread evenly over its top edge: it bends as a cantilever,
// P L^3 / (3 E I) + P L / (k G A) = 0.293 mm. The base held whole also
// holds its Poisson spread and its warping, which beam theory leaves free:
// that makes the wall a little stiffer, within 3 % (1.4 % here). The
// supports take the load back.
TEST(MeshSolve, ACantileverWallSwaysAsBeamTheoryGives) {
  SmallFrame frame;
  const double length = 2, height = 6, thickness = 0.2, force = 100;
  const std::int32_t foot0 = frame.AddJoint(0, 0, 0), foot1 = frame.AddJoint(length, 0, 0);
  const std::int32_t top0 = frame.AddJoint(0, 0, height), top1 = frame.AddJoint(length, 0, height);
  frame.Hold(foot0, kFixed);
  frame.Hold(foot1, kFixed);
  frame.AddShell({foot0, foot1, top1, top0}, frame.AddShellProperty(thickness), ShellKind::kWall);
  MeshOptions options;
  options.shellSize = 0.5;
  AnalysisMesh mesh = BuildAnalysisMesh(frame.building, options);
  ASSERT_EQ(analysis::CheckMesh(mesh), std::vector<std::string>{});
  ASSERT_EQ(mesh.shells.size(), 48u);
  std::vector<std::int32_t> topNodes;
  for (size_t n = 0; n < mesh.nodes.size(); ++n) {
    const double z = mesh.nodes[n].position.z;
    if (std::fabs(z) < 1e-9 && mesh.nodes[n].kind == analysis::NodeKind::kShell)
      mesh.supports.push_back({static_cast<std::int32_t>(n), kFixed});
    if (std::fabs(z - height) < 1e-9) topNodes.push_back(static_cast<std::int32_t>(n));
  }
  ASSERT_EQ(topNodes.size(), 5u);
  std::vector<NodeLoad> loads;
  for (const std::int32_t node : topNodes) {
    const double x = mesh.nodes[static_cast<size_t>(node)].position.x;
    const double share = force / 4 * (std::fabs(x) < 1e-9 || std::fabs(x - length) < 1e-9 ? 0.5 : 1);
    loads.push_back({node, {share, 0, 0, 0, 0, 0}});
  }
  const FrameSolution solution = SolveFrame(mesh, frame.building, loads);
  ASSERT_TRUE(solution.solved);
  double sway = 0;
  for (const std::int32_t node : topNodes) sway += solution.displacements[static_cast<size_t>(node)][0] / 5;
  const double inertia = thickness * length * length * length / 12;
  const double shearModulus = kElasticModulus / (2 * (1 + kPoissonRatio));
  const double expected = force * height * height * height / (3 * kElasticModulus * inertia) +
                          force * height / (5.0 / 6.0 * shearModulus * length * thickness);
  std::cout << "cantilever wall: top sways " << sway << " m, beam theory " << expected << " m, "
            << 100 * (sway / expected - 1) << " %\n";
  EXPECT_LT(sway, expected * 1.001);
  EXPECT_GT(sway, expected * 0.97);
  ExpectLoadsBalanced(mesh, solution, loads, height, 1e-6);
}

// The examples' meshes (their beams, columns and braces with the sections
// the current stream can write, and their walls and floors) solve
// under a load at every node, forces and moments in all six directions,
// and their supports take it all.
TEST(MeshSolve, TheExamplesSolveAndTheirSupportsTakeTheLoads) {
  for (const char* name : {"examples/frame.e2k", "examples/building.e2k"}) {
    SCOPED_TRACE(name);
    Session session;
    ASSERT_EQ(session.Import(ReadFileBytes(SourcePath(name))), "");
    MeshOptions options;
    options.beamDivisions = 2;
    for (const FrameSection& section : session.model().frameSections)
      options.sectionsWithProperties.push_back(current::BeamSectionOf(section).has_value());
    const AnalysisMesh mesh = BuildAnalysisMesh(session.model(), options);
    ASSERT_EQ(analysis::CheckMesh(mesh), std::vector<std::string>{});
    std::vector<NodeLoad> loads;
    for (size_t n = 0; n < mesh.nodes.size(); ++n)
      loads.push_back({static_cast<std::int32_t>(n), {1, -2, -10, 0.5, -0.5, 0.25}});
    const FrameSolution solution = SolveFrame(mesh, session.model(), loads);
    ASSERT_TRUE(solution.solved);
    ExpectLoadsBalanced(mesh, solution, loads, 50, 1e-6);
  }
}

}  // namespace
}  // namespace corvane::testing
