#pragma once
// A linear static solve of an analysis mesh's beams, on the test side only:
// 3-D Euler-Bernoulli frame elements (12 x 12 stiffness in the element's
// axes: x along local 1, z along local 2, y = z x x), springs to the
// ground, and the mesh's supports, coupled sets and equations as
// constraints (Lagrange multipliers), solved densely with Eigen. Sections
// are the building's rectangles, pipes and I shapes, the depth along the
// element's z (local 2); any other shape is the solid rectangle of its
// outline. Small meshes only: a few hundred freedoms.
#include <array>
#include <cstdint>
#include <vector>

#include "analysis/mesh.h"
#include "model/building.h"

namespace corvane::testing {

// Forces (kN) and moments (kN m) on a node along the global axes.
struct NodeLoad {
  std::int32_t node = kNone;
  std::array<double, 6> forces{};
};

struct FrameSolution {
  // False when the constrained stiffness is singular: a mechanism.
  bool solved = false;
  // Six per node: UX, UY, UZ, RX, RY, RZ.
  std::vector<std::array<double, 6>> displacements;
  // What the supports and springs put on each node, forces and moments.
  std::vector<std::array<double, 6>> reactions;
};

FrameSolution SolveFrame(const analysis::AnalysisMesh& mesh, const Building& building,
                         const std::vector<NodeLoad>& loads);

// The resultant of forces at nodes, force and moment about the origin.
std::array<double, 6> Resultant(const analysis::AnalysisMesh& mesh,
                                const std::vector<std::array<double, 6>>& forcesAtNodes);

}  // namespace corvane::testing
