// The analysis mesh of each real e2k file (kept beside the clone, in
// ../shared/real-e2k; skipped without it) solved under a unit force at
// every node along X, along Y and along Z: it solves, and the supports and
// springs take every load back, force and moment about the origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>

#include "analysis/build_mesh.h"
#include "analysis/check_mesh.h"
#include "bench/tower.h"
#include "tests/solve/frame_solver.h"
#include "tests/test_support.h"
#include "writer/current/sections.h"

namespace corvane::testing {
namespace {

namespace fs = std::filesystem;

// What the mesh leaves free, file by file: the problems CheckMesh reports,
// the freedoms the solve finds free (held one by one until it solves), and
// the freedoms held at every node by hand (none: the mesh holds a plane
// model's inactive freedoms itself). With walls and floors meshed, little
// is free:
//  - the 72 beams of the version 9 file whose ends stand on walls alone
//    (pieces of two nodes free in their six rigid motions) hang from the
//    walls' nodes (the 6 beams at its base along Y between two supports
//    that hold no rotation, which would spin about their own axis, are
//    held against it by the mesh, with a warning);
//  - the 8 joints of the springs file where the one member end is
//    released about two or three axes (19 rotations with no stiffness)
//    and its two lines of beams released at their first end (6 freedoms
//    only the factorisation found) lie on floors, which stiffen them;
//  - the 3 column joints of the plane frame that swayed along X in its
//    plane, and the 25 column lines of the one-story tower on pinned
//    supports that rocked along X and Y and spun, are held by the walls
//    and floors that meet them.
struct KnownFreedom {
  size_t problems = 0;
  size_t freeFreedoms = 0;
  Freedoms inactive{};
};
// Files whose mesh is known to leave something free: none now.
const std::map<std::string, KnownFreedom> kKnownFree = {};

// A unit force at every node of the mesh along X, along Y and along Z:
// three load cases.
std::vector<std::vector<NodeLoad>> UnitLoadCases(const analysis::AnalysisMesh& mesh) {
  std::vector<std::vector<NodeLoad>> cases(3);
  for (size_t direction = 0; direction < 3; ++direction)
    for (size_t node = 0; node < mesh.nodes.size(); ++node) {
      NodeLoad load{static_cast<std::int32_t>(node), {}};
      load.forces[direction] = 1;
      cases[direction].push_back(load);
    }
  return cases;
}

// Checks that in each solved case of UnitLoadCases the supports' and
// springs' reactions balance the loads, force and moment about the origin,
// within 1e-6 of their size; returns the largest imbalance found, as a
// share of that size.
double ExpectReactionsBalanceUnitLoads(const analysis::AnalysisMesh& mesh,
                                       const std::vector<std::vector<NodeLoad>>& cases,
                                       const std::vector<FrameSolution>& solutions) {
  double lever = 0;
  for (const analysis::Node& node : mesh.nodes)
    lever = std::max(lever, std::hypot(node.position.x, node.position.y, node.position.z));
  double worst = 0;
  for (size_t direction = 0; direction < cases.size() && direction < solutions.size(); ++direction) {
    SCOPED_TRACE(direction);
    const FrameSolution& solution = solutions[direction];
    EXPECT_TRUE(solution.solved) << solution.mechanism.size() << " freedoms free";
    if (!solution.solved) continue;
    std::vector<std::array<double, 6>> applied(mesh.nodes.size());
    for (const NodeLoad& load : cases[direction]) applied[static_cast<size_t>(load.node)][direction] += 1;
    const std::array<double, 6> loads = Resultant(mesh, applied), reactions = Resultant(mesh, solution.reactions);
    const double size = static_cast<double>(mesh.nodes.size());
    for (size_t f = 0; f < 6; ++f) {
      const double scale = size * (f < 3 ? 1 : lever);
      EXPECT_NEAR(loads[f] + reactions[f], 0, 1e-6 * scale) << "resultant " << f;
      worst = std::max(worst, std::fabs(loads[f] + reactions[f]) / scale);
    }
  }
  return worst;
}

// A node freedom and what made the node: "node 12 ROTY (joint 7, member
// on line 310)".
std::string Where(const analysis::AnalysisMesh& mesh, const Building& building, const NodeFreedom& f) {
  const analysis::Node& node = mesh.nodes[static_cast<size_t>(f.node)];
  std::string where = Describe(f) + " (joint " + std::to_string(node.joint + 1);
  if (node.member != kNone)
    where += ", member on line " + std::to_string(building.members[static_cast<size_t>(node.member)].line);
  return where + ")";
}

TEST(RealMeshesSolve, EachSolvesAndItsSupportsTakeAUnitLoadAtEveryNode) {
  const std::vector<fs::path> files = RealFiles();
  if (files.empty()) GTEST_SKIP() << "no real e2k files beside the clone";
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    Session session;
    ASSERT_EQ(session.Import(ReadFileBytes(file.string())), "");
    analysis::MeshOptions options;
    for (const FrameSection& section : session.model().frameSections)
      options.sectionsWithProperties.push_back(current::BeamSectionOf(section).has_value());
    analysis::AnalysisMesh mesh = analysis::BuildAnalysisMesh(session.model(), options);
    const auto known = kKnownFree.find(name);
    const KnownFreedom expected = known == kKnownFree.end() ? KnownFreedom{} : known->second;
    const std::vector<std::string> problems = analysis::CheckMesh(mesh);
    EXPECT_EQ(problems.size(), expected.problems);
    if (problems.size() != expected.problems)
      for (const std::string& problem : problems) std::cout << "  " << problem << "\n";
    if (std::find(expected.inactive.begin(), expected.inactive.end(), true) != expected.inactive.end())
      for (size_t node = 0; node < mesh.nodes.size(); ++node)
        mesh.supports.push_back({static_cast<std::int32_t>(node), expected.inactive});

    const std::vector<std::vector<NodeLoad>> cases = UnitLoadCases(mesh);
    std::vector<FrameSolution> solutions = SolveFrameCases(mesh, session.model(), cases);
    ASSERT_FALSE(solutions.empty());
    // Each freedom the solve names free is held, and the rest solved again,
    // until it solves.
    size_t heldFree = 0;
    for (int round = 0; round < 4 && !solutions[0].solved; ++round) {
      for (const NodeFreedom& f : solutions[0].mechanism) {
        if (heldFree + solutions[0].mechanism.size() != expected.freeFreedoms || expected.freeFreedoms < 10)
          std::cout << "  free: " << Where(mesh, session.model(), f) << "\n";
        Freedoms held{};
        held[static_cast<size_t>(f.freedom)] = true;
        mesh.supports.push_back({f.node, held});
      }
      heldFree += solutions[0].mechanism.size();
      if (solutions[0].mechanism.empty()) break;
      solutions = SolveFrameCases(mesh, session.model(), cases);
    }
    EXPECT_EQ(heldFree, expected.freeFreedoms);
    const double worst = ExpectReactionsBalanceUnitLoads(mesh, cases, solutions);
    std::cout << name << ": " << mesh.nodes.size() << " nodes, " << mesh.beams.size() << " beams, "
              << solutions[0].unknowns << " unknowns, " << heldFree << " free freedoms held, smallest pivot "
              << solutions[0].smallestPivot << "; reactions off the loads by " << worst << " of their size\n";
  }
}

// A tower the benchmark's generator makes (columns, beams and braces, its
// walls and floors meshed at the default size), 12 stories on 10 x 10 bays, each
// member cut in two: as large as the largest real file, every section
// shape and braces, it solves with nothing free, and its supports take a
// unit load at every node.
TEST(RealMeshesSolve, AGeneratedTowerSolvesAndItsSupportsTakeTheLoads) {
  bench::TowerSize size;
  size.stories = 12;
  Session session;
  ASSERT_EQ(session.Import(bench::TowerText(size)), "");
  analysis::MeshOptions options;
  options.beamDivisions = 2;
  for (const FrameSection& section : session.model().frameSections)
    options.sectionsWithProperties.push_back(current::BeamSectionOf(section).has_value());
  const analysis::AnalysisMesh mesh = analysis::BuildAnalysisMesh(session.model(), options);
  EXPECT_EQ(analysis::CheckMesh(mesh), std::vector<std::string>{});
  const std::vector<std::vector<NodeLoad>> cases = UnitLoadCases(mesh);
  const std::vector<FrameSolution> solutions = SolveFrameCases(mesh, session.model(), cases);
  ASSERT_EQ(solutions.size(), 3u);
  const double worst = ExpectReactionsBalanceUnitLoads(mesh, cases, solutions);
  std::cout << "tower of 12 stories on 10 x 10 bays: " << mesh.nodes.size() << " nodes, " << mesh.beams.size()
            << " beams, " << solutions[0].unknowns << " unknowns, smallest pivot " << solutions[0].smallestPivot
            << "; reactions off the loads by " << worst << " of their size\n";
}

}  // namespace
}  // namespace corvane::testing
