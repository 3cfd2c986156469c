#pragma once
#include "analysis/mesh.h"

namespace corvane::analysis {

// Lines of members that nothing holds against turning about their own
// axis: beams between supports that hold no rotation, meeting no other
// member, wall or floor, spring, coupling or tie that turns with them. The
// stiffness has nothing in that freedom and the solve would stop on it;
// ETABS drops such a freedom and solves on. Here each such line is held
// against the turn at its first node by an equation (holdsSpin), which no
// load on the line can feel but a twisting moment. Members meeting at a
// node along one axis form one line. A node is taken to hold the line when
// anything else turns with it there, whether or not that holds in turn: a
// line found free is free, some free ones may be missed.
AnalysisMesh HoldSpinningLines(AnalysisMesh mesh);

}  // namespace corvane::analysis
