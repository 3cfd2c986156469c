#pragma once
// The check every solve of the tests ends with: the supports' and springs'
// reactions and the applied loads add up to nothing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "analysis/mesh.h"
#include "tests/solve/frame_solver.h"

namespace corvane::testing {

// Force and moment about the origin within `relative` of the loads' size
// (the sum of their magnitudes; for the moments times `lever`, the model's
// reach from the origin).
inline void ExpectLoadsBalanced(const analysis::AnalysisMesh& mesh, const FrameSolution& solution,
                                const std::vector<NodeLoad>& loads, double lever, double relative) {
  std::vector<std::array<double, 6>> applied(mesh.nodes.size());
  double size = 0;
  for (const NodeLoad& load : loads)
    for (size_t f = 0; f < 6; ++f) {
      applied[static_cast<size_t>(load.node)][f] += load.forces[f];
      size += std::fabs(load.forces[f]);
    }
  const std::array<double, 6> loadSum = Resultant(mesh, applied);
  const std::array<double, 6> reactionSum = Resultant(mesh, solution.reactions);
  for (size_t f = 0; f < 6; ++f)
    EXPECT_NEAR(loadSum[f] + reactionSum[f], 0, relative * size * (f < 3 ? 1 : lever)) << "resultant " << f;
}

}  // namespace corvane::testing
