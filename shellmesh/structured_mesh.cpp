// The shortcut for a plain quadrilateral: when opposite edges are cut into
// as many parts, the nodes inside are placed by blending the four edges
// (transfinite interpolation), and every element is a quadrilateral.
#include <algorithm>
#include <cstddef>

#include "shellmesh/mesh_steps.h"

namespace corvane::shellmesh::detail {
namespace {

// The distance along the vertices from the first, as a fraction of the whole.
std::vector<double> Fractions(const Problem& problem, const std::vector<std::int32_t>& along) {
  // Running lengths first, then a division by the total. The last entry is divided last, so the
  // others still see the full length: 0, 1, 4 becomes 0, 0.25, 1.
  std::vector<double> fractions{0};
  for (std::size_t i = 1; i < along.size(); ++i) {
    const Vec2 a = problem.vertices[static_cast<std::size_t>(along[i - 1])].at;
    const Vec2 b = problem.vertices[static_cast<std::size_t>(along[i])].at;
    fractions.push_back(fractions.back() + Distance(a, b));
  }
  for (double& f : fractions) f /= fractions.back();
  return fractions;
}

}  // namespace

// Returns nothing whenever the shape or the result does not suit a grid, and MeshRegion then goes
// on to FreeMesh. It needs the lines already cut by CutLines.
std::optional<ShellMesh> StructuredMesh(const Problem& problem) {
  // Exactly four lines means the outline's sides alone, with no segments.
  if (problem.outline.size() != 4 || problem.lines.size() != 4 || !problem.holes2.empty()) return std::nullopt;
  const std::vector<Vec2>& c = problem.outline2;
  for (std::size_t i = 0; i < 4; ++i) {
    // Each corner must turn strictly left, so a concave or straight corner is refused.
    if (Turn(c[i], c[(i + 1) % 4], c[(i + 2) % 4]) <= 0) return std::nullopt;
  }
  const std::vector<std::int32_t>& bottom = problem.lines[0].along;
  const std::vector<std::int32_t>& right = problem.lines[1].along;
  std::vector<std::int32_t> top = problem.lines[2].along;   // from corner 3 to corner 2 once reversed
  std::vector<std::int32_t> left = problem.lines[3].along;  // from corner 0 to corner 3 once reversed
  std::reverse(top.begin(), top.end());
  std::reverse(left.begin(), left.end());
  // Rows and columns join opposite sides cut for cut, so the counts must match.
  if (bottom.size() != top.size() || left.size() != right.size()) return std::nullopt;
  // Every vertex must lie on the outline: a required point inside needs the
  // free mesh.
  if (problem.vertices.size() != 2 * (bottom.size() + left.size()) - 4) return std::nullopt;

  // m elements run along the bottom and n up the left side; the grid is stored row by row, m + 1
  // places to a row.
  const std::size_t m = bottom.size() - 1, n = left.size() - 1;
  const std::vector<double> xb = Fractions(problem, bottom), xt = Fractions(problem, top);
  const std::vector<double> yl = Fractions(problem, left), yr = Fractions(problem, right);
  const auto at = [&](std::int32_t v) { return problem.vertices[static_cast<std::size_t>(v)].at; };

  ShellMesh mesh;
  std::vector<std::int32_t> nodeOfVertex(problem.vertices.size(), -1);
  std::vector<std::int32_t> grid((m + 1) * (n + 1));
  std::vector<Vec2> place((m + 1) * (n + 1));
  for (std::size_t j = 0; j <= n; ++j) {
    for (std::size_t i = 0; i <= m; ++i) {
      std::int32_t vertex = -1;
      // The first and last rows take the corners too, so the sides below supply only the places
      // between them.
      if (j == 0) vertex = bottom[i];
      else if (j == n) vertex = top[i];
      else if (i == 0) vertex = left[j];
      else if (i == m) vertex = right[j];
      std::int32_t& node = grid[j * (m + 1) + i];
      if (vertex >= 0) {
        std::int32_t& known = nodeOfVertex[static_cast<std::size_t>(vertex)];
        if (known < 0) {
          // Boundary nodes keep the vertex's own position and input index rather than a blended
          // place.
          const Vertex& v = problem.vertices[static_cast<std::size_t>(vertex)];
          known = static_cast<std::int32_t>(mesh.nodes.size());
          mesh.nodes.push_back({v.position, v.input});
        }
        node = known;
        place[j * (m + 1) + i] = at(vertex);
        continue;
      }
      // Opposite sides may be cut at different fractions, so an inner place uses the mean of the
      // two.
      const double xi = 0.5 * (xb[i] + xt[i]), eta = 0.5 * (yl[j] + yr[j]);
      const Vec2 b = at(bottom[i]), t = at(top[i]), l = at(left[j]), r = at(right[j]);
      const auto blend = [&](double Vec2::*axis) {
        // Blends bottom with top and left with right, then subtracts the corner blend, which the
        // two sums count twice. At the middle of a unit square the edges give 0.5 + 0.5 and the
        // corners 0.5, leaving 0.5.
        return (1 - eta) * (b.*axis) + eta * (t.*axis) + (1 - xi) * (l.*axis) + xi * (r.*axis) -
               ((1 - xi) * (1 - eta) * (c[0].*axis) + xi * (1 - eta) * (c[1].*axis) + xi * eta * (c[2].*axis) +
                (1 - xi) * eta * (c[3].*axis));
      };
      const Vec2 p{blend(&Vec2::x), blend(&Vec2::y)};
      node = static_cast<std::int32_t>(mesh.nodes.size());
      mesh.nodes.push_back({problem.plane.To3(p), kNoInput});
      place[j * (m + 1) + i] = p;
    }
  }

  // A little slack, so that an edge cut to exactly the size limit is not refused through rounding.
  const double limit = problem.region.maxEdge * (1 + 1e-9);
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t i = 0; i < m; ++i) {
      // The element's four places, counter-clockwise from its lowest row and column.
      const std::size_t k[4] = {j * (m + 1) + i, j * (m + 1) + i + 1, (j + 1) * (m + 1) + i + 1, (j + 1) * (m + 1) + i};
      for (std::size_t e = 0; e < 4; ++e) {
        const Vec2 p = place[k[e]], q = place[k[(e + 1) % 4]], r = place[k[(e + 2) % 4]];
        // Blending can fold an element or stretch an inner edge past the limit even when the sides
        // are well cut, so every corner and edge is checked. One failure gives up the whole grid.
        if (Turn(p, q, r) <= 0 || Distance(p, q) > limit) return std::nullopt;
      }
      if (QuadQuality(place[k[0]], place[k[1]], place[k[2]], place[k[3]]) < kLeastQuadQuality) return std::nullopt;
      mesh.quads.push_back({grid[k[0]], grid[k[1]], grid[k[2]], grid[k[3]]});
    }
  }
  // The vertex count checked earlier leaves no vertex off the four sides, so each point's vertex
  // has a node by now.
  for (const std::int32_t v : problem.pointVertices) mesh.pointNodes.push_back(nodeOfVertex[static_cast<std::size_t>(v)]);
  for (std::size_t l = 0; l < 4; ++l) {
    std::vector<std::int32_t> nodes;
    // Reads the lines' own lists, not the reversed copies, so each side runs from its first corner
    // to the next.
    for (const std::int32_t v : problem.lines[l].along) nodes.push_back(nodeOfVertex[static_cast<std::size_t>(v)]);
    mesh.outlineEdgeNodes.push_back(std::move(nodes));
  }
  return mesh;
}

}  // namespace corvane::shellmesh::detail
