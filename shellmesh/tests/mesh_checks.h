#pragma once
// The properties every mesh of a region must have, checked from the region
// and the mesh alone, without the mesher's own steps.
#include <string>
#include <vector>

#include "shellmesh/shellmesh.h"

namespace corvane::shellmesh {

// Element edges may exceed the size limit by this fraction: the rounding of
// a length cut into equal parts.
inline constexpr double kEdgeSlack = 1e-9;

// What is wrong with the mesh of the region, one sentence each; empty when
// nothing is:
//  - every node index in range, every node in some element;
//  - the elements' areas sum to the region's, openings taken out (1e-9 of it);
//  - every element turns the way of the outline's normal, every corner
//    convex (positive area of each corner's triangle);
//  - no element edge longer than the limit;
//  - every required point a node within twice the tolerance (merged with
//    another, then moved onto an edge), every outline corner a node;
//  - every segment made of element edges that run along it, end to end;
//  - every edge in one element (then on the outline or an opening's edge)
//    or two (run opposite ways), and the edges in one element make up the
//    outline's and openings' perimeter exactly.
std::vector<std::string> MeshFaults(const Region& region, const ShellMesh& mesh);

}  // namespace corvane::shellmesh
