// Steps 4 to 6 of the region mesher, and the structured shortcut.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "shellmesh/mesh_steps.h"

namespace corvane::shellmesh::detail {
namespace {

// An element edge may exceed the size limit by this fraction: the rounding
// of a length cut into equal parts.
constexpr double kSizeSlack = 1e-9;

// The grid points inside the region and at least half a grid step from
// every line and vertex, row by row in alternating directions so that each
// is found next to the one before.
class GridFill {
 public:
  explicit GridFill(const Problem& problem) : problem_(problem), step_(problem.region.maxEdge) {
    for (const Line& line : problem.lines) {
      for (std::size_t i = 0; i + 1 < line.along.size(); ++i) Register(line.along[i], line.along[i + 1]);
    }
    for (std::size_t v = 0; v < problem.vertices.size(); ++v) {
      Register(static_cast<std::int32_t>(v), static_cast<std::int32_t>(v));
    }
  }

  std::vector<Vec2> Points() const {
    Vec2 lo = problem_.outline2[0], hi = lo;
    for (const Vec2 p : problem_.outline2) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    std::vector<Vec2> points;
    const auto first = static_cast<std::int64_t>(std::ceil(lo.y / step_));
    const auto last = static_cast<std::int64_t>(std::floor(hi.y / step_));
    for (std::int64_t row = first; row <= last; ++row) {
      const double y = static_cast<double>(row) * step_;
      std::vector<Vec2> inRow;
      const std::vector<double> crossings = Crossings(y);
      for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
        const auto from = static_cast<std::int64_t>(std::ceil(crossings[i] / step_));
        const auto to = static_cast<std::int64_t>(std::floor(crossings[i + 1] / step_));
        for (std::int64_t column = from; column <= to; ++column) {
          const Vec2 p{static_cast<double>(column) * step_, y};
          if (Clear(p)) inRow.push_back(p);
        }
      }
      if ((row - first) % 2 == 1) std::reverse(inRow.begin(), inRow.end());
      points.insert(points.end(), inRow.begin(), inRow.end());
    }
    return points;
  }

 private:
  using Cell = std::pair<std::int64_t, std::int64_t>;
  struct CellHash {
    std::size_t operator()(const Cell& c) const {
      return std::hash<std::int64_t>()(c.first * 1'000'003 + c.second);
    }
  };

  Cell CellOf(Vec2 p) const {
    return {static_cast<std::int64_t>(std::floor(p.x / step_)), static_cast<std::int64_t>(std::floor(p.y / step_))};
  }

  void Register(std::int32_t a, std::int32_t b) {
    const Vec2 p = problem_.vertices[static_cast<std::size_t>(a)].at;
    const Vec2 q = problem_.vertices[static_cast<std::size_t>(b)].at;
    const Cell lo = CellOf({std::min(p.x, q.x), std::min(p.y, q.y)});
    const Cell hi = CellOf({std::max(p.x, q.x), std::max(p.y, q.y)});
    for (std::int64_t x = lo.first; x <= hi.first; ++x) {
      for (std::int64_t y = lo.second; y <= hi.second; ++y) cells_[{x, y}].emplace_back(a, b);
    }
  }

  // Where the row crosses the outline and the openings, in order: inside
  // between the first and second, the third and fourth, and so on.
  std::vector<double> Crossings(double y) const {
    std::vector<double> xs;
    const auto add = [&](const std::vector<Vec2>& polygon) {
      for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2 a = polygon[i], b = polygon[j];
        if ((a.y > y) != (b.y > y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
      }
    };
    add(problem_.outline2);
    for (const auto& hole : problem_.holes2) add(hole);
    std::sort(xs.begin(), xs.end());
    return xs;
  }

  bool Clear(Vec2 p) const {
    const Cell c = CellOf(p);
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        const auto found = cells_.find({c.first + dx, c.second + dy});
        if (found == cells_.end()) continue;
        for (const auto& [a, b] : found->second) {
          const Vec2 q = problem_.vertices[static_cast<std::size_t>(a)].at;
          const Vec2 r = problem_.vertices[static_cast<std::size_t>(b)].at;
          if (Project(p, q, r).distance < 0.5 * step_) return false;
        }
      }
    }
    return true;
  }

  const Problem& problem_;
  double step_;
  std::unordered_map<Cell, std::vector<std::pair<std::int32_t, std::int32_t>>, CellHash> cells_;
};

// The order to insert the points in: shuffled, then in rounds of doubling
// size, each round sorted along a space-filling curve (biased randomised
// insertion). Points along a line or a grid inserted in their own order
// make every insertion flip edges across the whole region; this keeps the
// flips few and the walks to each point short. The shuffle has its own
// fixed generator, so the order and the mesh are the same everywhere.
std::vector<std::size_t> InsertionOrder(const std::vector<Vec2>& points, Vec2 lo, Vec2 hi) {
  std::vector<std::size_t> order(points.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  const auto next = [&state] {
    // splitmix64
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  };
  for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[next() % i]);
  // Morton code of the point's place in the box, 16 bits a side.
  const auto code = [&](std::size_t i) {
    const auto cell = [](double v, double from, double to) {
      const double t = to > from ? (v - from) / (to - from) : 0;
      return static_cast<std::uint32_t>(std::clamp(t, 0.0, 1.0) * 65535.0);
    };
    const std::uint32_t x = cell(points[i].x, lo.x, hi.x), y = cell(points[i].y, lo.y, hi.y);
    std::uint64_t key = 0;
    for (int bit = 0; bit < 16; ++bit) {
      key |= static_cast<std::uint64_t>((x >> bit) & 1u) << (2 * bit);
      key |= static_cast<std::uint64_t>((y >> bit) & 1u) << (2 * bit + 1);
    }
    return key;
  };
  std::vector<std::pair<std::uint64_t, std::size_t>> keyed;
  for (const std::size_t i : order) keyed.emplace_back(code(i), i);
  for (std::size_t from = 0, size = 64; from < keyed.size(); from += size, size *= 2) {
    const std::size_t to = std::min(keyed.size(), from + size);
    std::sort(keyed.begin() + static_cast<std::ptrdiff_t>(from), keyed.begin() + static_cast<std::ptrdiff_t>(to));
  }
  for (std::size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].second;
  return order;
}

// Each inside face's partner in a quadrilateral, or -1: the best-shaped
// pairs first, ties broken by face number.
std::vector<std::int32_t> PairFaces(const Triangulation& mesh) {
  const std::vector<Face>& faces = mesh.Faces();
  const auto at = [&](std::int32_t v) { return mesh.Vertices()[static_cast<std::size_t>(v)]; };
  std::vector<std::tuple<double, std::int32_t, std::int32_t>> candidates;
  for (std::size_t t = 0; t < faces.size(); ++t) {
    const Face& f = faces[t];
    if (!f.inside) continue;
    for (int k = 0; k < 3; ++k) {
      const std::int32_t u = f.n[static_cast<std::size_t>(k)];
      if (u <= static_cast<std::int32_t>(t) || f.kind[static_cast<std::size_t>(k)] != EdgeKind::kFree) continue;
      const Face& g = faces[static_cast<std::size_t>(u)];
      if (!g.inside) continue;
      const std::int32_t a = f.v[static_cast<std::size_t>(k)];
      const std::int32_t b = f.v[static_cast<std::size_t>((k + 1) % 3)];
      const std::int32_t c = f.v[static_cast<std::size_t>((k + 2) % 3)];
      std::int32_t d = -1;
      for (const std::int32_t w : g.v) {
        if (w != b && w != c) d = w;
      }
      if (Turn(at(a), at(b), at(d)) <= 0 || Turn(at(b), at(d), at(c)) <= 0 || Turn(at(d), at(c), at(a)) <= 0 ||
          Turn(at(c), at(a), at(b)) <= 0) {
        continue;
      }
      const double quality = QuadQuality(at(a), at(b), at(d), at(c));
      if (quality >= kLeastQuadQuality) candidates.emplace_back(-quality, static_cast<std::int32_t>(t), u);
    }
  }
  std::sort(candidates.begin(), candidates.end());
  std::vector<std::int32_t> mate(faces.size(), -1);
  for (const auto& [quality, t, u] : candidates) {
    if (mate[static_cast<std::size_t>(t)] < 0 && mate[static_cast<std::size_t>(u)] < 0) {
      mate[static_cast<std::size_t>(t)] = u;
      mate[static_cast<std::size_t>(u)] = t;
    }
  }
  return mate;
}

// The free element edges longer than the limit, as vertex pairs.
std::set<std::pair<std::int32_t, std::int32_t>> LongEdges(const Triangulation& mesh,
                                                          const std::vector<std::int32_t>& mate, double limit) {
  std::set<std::pair<std::int32_t, std::int32_t>> found;
  const std::vector<Face>& faces = mesh.Faces();
  for (std::size_t t = 0; t < faces.size(); ++t) {
    const Face& f = faces[t];
    if (!f.inside) continue;
    for (int k = 0; k < 3; ++k) {
      const std::int32_t u = f.n[static_cast<std::size_t>(k)];
      if (u >= 0 && u == mate[t]) continue;  // the inside diagonal of a quadrilateral
      const std::int32_t b = f.v[static_cast<std::size_t>((k + 1) % 3)];
      const std::int32_t c = f.v[static_cast<std::size_t>((k + 2) % 3)];
      if (Distance(mesh.Vertices()[static_cast<std::size_t>(b)], mesh.Vertices()[static_cast<std::size_t>(c)]) > limit) {
        found.emplace(std::min(b, c), std::max(b, c));
      }
    }
  }
  return found;
}

// The mesh's nodes are the vertices of inside faces, in vertex order.
struct Numbering {
  std::vector<std::int32_t> node;  // of each vertex, -1 for none
  std::int32_t count = 0;
};

ShellMesh Assemble(const Problem& problem, const Triangulation& mesh, const std::vector<std::int32_t>& placed,
                   const std::vector<std::int32_t>& mate) {
  const std::vector<Face>& faces = mesh.Faces();
  Numbering numbering{std::vector<std::int32_t>(mesh.Vertices().size(), -1), 0};
  std::vector<std::int32_t> vertexOf(mesh.Vertices().size(), -1);
  for (std::size_t v = 0; v < placed.size(); ++v) vertexOf[static_cast<std::size_t>(placed[v])] = static_cast<std::int32_t>(v);
  for (const Face& f : faces) {
    if (!f.inside) continue;
    for (const std::int32_t v : f.v) numbering.node[static_cast<std::size_t>(v)] = 0;
  }
  ShellMesh result;
  for (std::size_t v = 0; v < numbering.node.size(); ++v) {
    if (numbering.node[v] < 0) continue;
    numbering.node[v] = numbering.count++;
    Node node;
    if (vertexOf[v] >= 0 && static_cast<std::size_t>(vertexOf[v]) < problem.vertices.size()) {
      const Vertex& source = problem.vertices[static_cast<std::size_t>(vertexOf[v])];
      node.position = source.position;
      node.input = source.input;
    } else {
      node.position = problem.plane.To3(mesh.Vertices()[v]);
    }
    result.nodes.push_back(node);
  }
  const auto nodeOf = [&](std::int32_t v) { return numbering.node[static_cast<std::size_t>(v)]; };
  for (std::size_t t = 0; t < faces.size(); ++t) {
    const Face& f = faces[t];
    if (!f.inside) continue;
    const std::int32_t u = mate[t];
    if (u < 0) {
      result.triangles.push_back({nodeOf(f.v[0]), nodeOf(f.v[1]), nodeOf(f.v[2])});
      continue;
    }
    if (u < static_cast<std::int32_t>(t)) continue;
    for (int k = 0; k < 3; ++k) {
      if (f.n[static_cast<std::size_t>(k)] != u) continue;
      const std::int32_t a = f.v[static_cast<std::size_t>(k)];
      const std::int32_t b = f.v[static_cast<std::size_t>((k + 1) % 3)];
      const std::int32_t c = f.v[static_cast<std::size_t>((k + 2) % 3)];
      std::int32_t d = -1;
      for (const std::int32_t w : faces[static_cast<std::size_t>(u)].v) {
        if (w != b && w != c) d = w;
      }
      result.quads.push_back({nodeOf(a), nodeOf(b), nodeOf(d), nodeOf(c)});
    }
  }
  const auto nodeOfVertex = [&](std::int32_t v) { return nodeOf(placed[static_cast<std::size_t>(v)]); };
  for (const std::int32_t v : problem.pointVertices) result.pointNodes.push_back(nodeOfVertex(v));
  for (std::size_t l = 0; l < problem.lines.size(); ++l) {
    if (l >= problem.outlineLines && l < problem.boundaryLines) continue;
    std::vector<std::int32_t> nodes;
    for (const std::int32_t v : problem.lines[l].along) nodes.push_back(nodeOfVertex(v));
    (l < problem.outlineLines ? result.outlineEdgeNodes : result.segmentNodes).push_back(std::move(nodes));
  }
  return result;
}

bool EveryRequiredVertexIsANode(const ShellMesh& mesh) {
  const auto missing = [](std::int32_t node) { return node < 0; };
  if (std::any_of(mesh.pointNodes.begin(), mesh.pointNodes.end(), missing)) return false;
  for (const auto* lists : {&mesh.outlineEdgeNodes, &mesh.segmentNodes}) {
    for (const auto& nodes : *lists) {
      if (std::any_of(nodes.begin(), nodes.end(), missing)) return false;
    }
  }
  return true;
}

}  // namespace

double QuadQuality(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const Vec2 corners[4] = {a, b, c, d};
  double worst = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = corners[i], next = corners[(i + 1) % 4], prev = corners[(i + 3) % 4];
    const double ux = next.x - p.x, uy = next.y - p.y, vx = prev.x - p.x, vy = prev.y - p.y;
    const double angle = std::atan2(std::abs(ux * vy - uy * vx), ux * vx + uy * vy);
    worst = std::max(worst, std::abs(angle - std::numbers::pi / 2));
  }
  return 1 - worst / (std::numbers::pi / 2);
}

MeshResult FreeMesh(const Problem& problem) {
  Vec2 lo = problem.outline2[0], hi = lo;
  for (const Vec2 p : problem.outline2) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  const double limit = problem.region.maxEdge * (1 + kSizeSlack);
  const double rows = (hi.y - lo.y) / problem.region.maxEdge + 2;
  const double columns = (hi.x - lo.x) / problem.region.maxEdge + 2;
  if (!(rows * columns < 4.0 * kMaxNodes)) return {MeshStatus::kTooManyElements, {}};

  std::vector<Vec2> points;
  for (const Vertex& v : problem.vertices) points.push_back(v.at);
  const std::vector<Vec2> grid = GridFill(problem).Points();
  points.insert(points.end(), grid.begin(), grid.end());
  Triangulation mesh(lo, hi);
  std::vector<std::int32_t> placed(problem.vertices.size(), -1);
  for (const std::size_t i : InsertionOrder(points, lo, hi)) {
    const auto made = mesh.Insert(points[i]);
    if (!made) return {MeshStatus::kNotMeshable, {}};
    if (i < placed.size()) placed[i] = *made;
  }
  for (const Line& line : problem.lines) {
    for (std::size_t i = 0; i + 1 < line.along.size(); ++i) {
      const std::int32_t a = placed[static_cast<std::size_t>(line.along[i])];
      const std::int32_t b = placed[static_cast<std::size_t>(line.along[i + 1])];
      if (a == b || !mesh.Constrain(a, b, line.kind)) return {MeshStatus::kNotMeshable, {}};
    }
  }
  mesh.MarkInside();

  // Flip away flat faces, pair, split what is still too long, and again.
  // Each round at least halves the longest edge near the boundary; the
  // bound only guards against a fault.
  std::vector<std::int32_t> mate;
  for (int round = 0;; ++round) {
    if (!mesh.FlipFlatFaces(problem.tolerance)) return {MeshStatus::kNotMeshable, {}};
    mate = PairFaces(mesh);
    const auto tooLong = LongEdges(mesh, mate, limit);
    if (tooLong.empty()) break;
    if (round == 200 || mesh.Vertices().size() > static_cast<std::size_t>(kMaxNodes)) {
      return {MeshStatus::kTooManyElements, {}};
    }
    for (const auto& [a, b] : tooLong) {
      const auto edge = mesh.FindEdge(a, b);
      if (!edge) continue;
      const Face& f = mesh.Faces()[static_cast<std::size_t>(edge->face)];
      if (f.kind[static_cast<std::size_t>(edge->opposite)] != EdgeKind::kFree) return {MeshStatus::kNotMeshable, {}};
      if (!mesh.SplitEdge(*edge)) return {MeshStatus::kNotMeshable, {}};
    }
  }
  ShellMesh result = Assemble(problem, mesh, placed, mate);
  if (!EveryRequiredVertexIsANode(result)) return {MeshStatus::kNotMeshable, {}};
  return {MeshStatus::kMeshed, std::move(result)};
}

}  // namespace corvane::shellmesh::detail
