#include "shellmesh/triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>

namespace corvane::shellmesh::detail {
namespace {

int Next(int i) { return i == 2 ? 0 : i + 1; }
int Prev(int i) { return i == 0 ? 2 : i - 1; }

// Positive when d lies inside the circle through the counter-clockwise a, b,
// c, beyond the rounding of the computation (cocircular points are not
// inside, so the four corners of a square are left as they are).
bool InCircle(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const double adx = a.x - d.x, ady = a.y - d.y;
  const double bdx = b.x - d.x, bdy = b.y - d.y;
  const double cdx = c.x - d.x, cdy = c.y - d.y;
  const double alift = adx * adx + ady * ady;
  const double blift = bdx * bdx + bdy * bdy;
  const double clift = cdx * cdx + cdy * cdy;
  const double det = alift * (bdx * cdy - cdx * bdy) + blift * (cdx * ady - adx * cdy) +
                     clift * (adx * bdy - bdx * ady);
  const double permanent = (std::abs(bdx * cdy) + std::abs(cdx * bdy)) * alift +
                           (std::abs(cdx * ady) + std::abs(adx * cdy)) * blift +
                           (std::abs(adx * bdy) + std::abs(bdx * ady)) * clift;
  return det > 1e-14 * permanent;
}

// Whether segments p-q and r-s cross at a point inside both.
bool CrossProperly(Vec2 p, Vec2 q, Vec2 r, Vec2 s) {
  return Turn(p, q, r) * Turn(p, q, s) < 0 && Turn(r, s, p) * Turn(r, s, q) < 0;
}

int IndexOf(const Face& face, std::int32_t vertex) {
  for (int i = 0; i < 3; ++i) {
    if (face.v[static_cast<std::size_t>(i)] == vertex) return i;
  }
  return -1;
}

// A generous bound on the flips and steps of one operation: enough for any
// triangulation that is not going round in circles.
constexpr std::int64_t kStepLimit = 50'000'000;

}  // namespace

int Turn(Vec2 a, Vec2 b, Vec2 c) {
  const double left = (a.x - c.x) * (b.y - c.y);
  const double right = (a.y - c.y) * (b.x - c.x);
  const double det = left - right;
  const double bound = 1e-15 * (std::abs(left) + std::abs(right));
  if (det > bound) return 1;
  if (det < -bound) return -1;
  return 0;
}

Triangulation::Triangulation(Vec2 lo, Vec2 hi) {
  const double cx = 0.5 * (lo.x + hi.x), cy = 0.5 * (lo.y + hi.y);
  const double d = std::max({hi.x - lo.x, hi.y - lo.y, 1e-300}) + std::abs(cx) * 1e-9 +
                   std::abs(cy) * 1e-9;
  vertices_ = {{cx - 30 * d, cy - 10 * d}, {cx + 30 * d, cy - 10 * d}, {cx, cy + 30 * d}};
  faces_.push_back(Face{{0, 1, 2}, {-1, -1, -1}, {}, false});
  vertexFace_ = {0, 0, 0};
}

std::int32_t Triangulation::AddFace(const Face& face) {
  faces_.push_back(face);
  return static_cast<std::int32_t>(faces_.size() - 1);
}

void Triangulation::Touch(std::int32_t face) {
  for (const std::int32_t v : faces_[static_cast<std::size_t>(face)].v) {
    vertexFace_[static_cast<std::size_t>(v)] = face;
  }
}

void Triangulation::Relink(std::int32_t face, std::int32_t from, std::int32_t to) {
  if (face < 0) return;
  for (std::int32_t& n : faces_[static_cast<std::size_t>(face)].n) {
    if (n == from) n = to;
  }
}

std::int32_t Triangulation::Locate(Vec2 p) const {
  std::int32_t face = std::clamp<std::int32_t>(lastFace_, 0, static_cast<std::int32_t>(faces_.size()) - 1);
  const std::int64_t limit = 4 * static_cast<std::int64_t>(faces_.size()) + 16;
  for (std::int64_t step = 0; step < limit && face >= 0; ++step) {
    const Face& f = faces_[static_cast<std::size_t>(face)];
    int across = -1;
    // Start the test at a different edge each step, so that rounding cannot
    // send the walk round the same faces for ever.
    for (int k = 0; k < 3 && across < 0; ++k) {
      const int i = static_cast<int>((step + k) % 3);
      const Vec2 a = vertices_[static_cast<std::size_t>(f.v[static_cast<std::size_t>(Next(i))])];
      const Vec2 b = vertices_[static_cast<std::size_t>(f.v[static_cast<std::size_t>(Prev(i))])];
      if (Turn(a, b, p) < 0) across = i;
    }
    if (across < 0) return face;
    face = f.n[static_cast<std::size_t>(across)];
  }
  // The walk failed: look at every face.
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    const Face& f = faces_[i];
    const Vec2 a = vertices_[static_cast<std::size_t>(f.v[0])];
    const Vec2 b = vertices_[static_cast<std::size_t>(f.v[1])];
    const Vec2 c = vertices_[static_cast<std::size_t>(f.v[2])];
    if (Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0) {
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

std::optional<std::int32_t> Triangulation::Insert(Vec2 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
  const std::int32_t face = Locate(p);
  if (face < 0) return std::nullopt;
  const Face& f = faces_[static_cast<std::size_t>(face)];
  for (const std::int32_t v : f.v) {
    const Vec2 q = vertices_[static_cast<std::size_t>(v)];
    if (q.x == p.x && q.y == p.y) return v;
  }
  for (int i = 0; i < 3; ++i) {
    const Vec2 a = vertices_[static_cast<std::size_t>(f.v[static_cast<std::size_t>(Next(i))])];
    const Vec2 b = vertices_[static_cast<std::size_t>(f.v[static_cast<std::size_t>(Prev(i))])];
    if (Turn(a, b, p) == 0) return InsertOnEdge({face, i}, p);
  }
  return InsertInFace(face, p);
}

std::int32_t Triangulation::InsertInFace(std::int32_t face, Vec2 p) {
  const std::int32_t vp = static_cast<std::int32_t>(vertices_.size());
  vertices_.push_back(p);
  vertexFace_.push_back(face);
  const Face old = faces_[static_cast<std::size_t>(face)];
  const std::int32_t a = old.v[0], b = old.v[1], c = old.v[2];
  const std::int32_t t0 = face;
  const std::int32_t t1 = static_cast<std::int32_t>(faces_.size());
  const std::int32_t t2 = t1 + 1;
  faces_[static_cast<std::size_t>(t0)] =
      Face{{b, c, vp}, {t1, t2, old.n[0]}, {EdgeKind::kFree, EdgeKind::kFree, old.kind[0]}, old.inside};
  AddFace(Face{{c, a, vp}, {t2, t0, old.n[1]}, {EdgeKind::kFree, EdgeKind::kFree, old.kind[1]}, old.inside});
  AddFace(Face{{a, b, vp}, {t0, t1, old.n[2]}, {EdgeKind::kFree, EdgeKind::kFree, old.kind[2]}, old.inside});
  Relink(old.n[1], face, t1);
  Relink(old.n[2], face, t2);
  Touch(t0);
  Touch(t1);
  Touch(t2);
  lastFace_ = t0;
  Legalize({{t0, 2}, {t1, 2}, {t2, 2}});
  return vp;
}

std::optional<std::int32_t> Triangulation::InsertOnEdge(EdgeRef edge, Vec2 p) {
  const std::int32_t t = edge.face;
  const Face ft = faces_[static_cast<std::size_t>(t)];
  const int i = edge.opposite;
  const std::int32_t u = ft.n[static_cast<std::size_t>(i)];
  if (u < 0) return std::nullopt;
  const Face fu = faces_[static_cast<std::size_t>(u)];
  const std::int32_t a = ft.v[static_cast<std::size_t>(i)];
  const std::int32_t b = ft.v[static_cast<std::size_t>(Next(i))];
  const std::int32_t c = ft.v[static_cast<std::size_t>(Prev(i))];
  const int j = IndexOf(fu, c) < 0 ? -1 : Prev(IndexOf(fu, c));
  if (j < 0 || fu.v[static_cast<std::size_t>(Prev(j))] != b) return std::nullopt;
  const std::int32_t d = fu.v[static_cast<std::size_t>(j)];
  const EdgeKind split = ft.kind[static_cast<std::size_t>(i)];
  const std::int32_t nab = ft.n[static_cast<std::size_t>(Prev(i))];
  const std::int32_t nca = ft.n[static_cast<std::size_t>(Next(i))];
  const EdgeKind kab = ft.kind[static_cast<std::size_t>(Prev(i))];
  const EdgeKind kca = ft.kind[static_cast<std::size_t>(Next(i))];
  const std::int32_t ubd = fu.n[static_cast<std::size_t>(Next(j))];
  const std::int32_t udc = fu.n[static_cast<std::size_t>(Prev(j))];
  const EdgeKind kbd = fu.kind[static_cast<std::size_t>(Next(j))];
  const EdgeKind kdc = fu.kind[static_cast<std::size_t>(Prev(j))];

  const std::int32_t vp = static_cast<std::int32_t>(vertices_.size());
  vertices_.push_back(p);
  vertexFace_.push_back(t);
  const std::int32_t t0 = t, t2 = u;
  const std::int32_t t1 = static_cast<std::int32_t>(faces_.size());
  const std::int32_t t3 = t1 + 1;
  constexpr EdgeKind kFree = EdgeKind::kFree;
  faces_[static_cast<std::size_t>(t0)] = Face{{a, b, vp}, {t3, t1, nab}, {split, kFree, kab}, ft.inside};
  AddFace(Face{{a, vp, c}, {t2, nca, t0}, {split, kca, kFree}, ft.inside});
  faces_[static_cast<std::size_t>(t2)] = Face{{d, c, vp}, {t1, t3, udc}, {split, kFree, kdc}, fu.inside};
  AddFace(Face{{d, vp, b}, {t0, ubd, t2}, {split, kbd, kFree}, fu.inside});
  Relink(nca, t, t1);
  Relink(ubd, u, t3);
  for (const std::int32_t f : {t0, t1, t2, t3}) Touch(f);
  lastFace_ = t0;
  Legalize({{t0, 2}, {t1, 1}, {t2, 2}, {t3, 1}});
  return vp;
}

std::optional<std::int32_t> Triangulation::SplitEdge(EdgeRef edge) {
  const Face& f = faces_[static_cast<std::size_t>(edge.face)];
  const Vec2 b = vertices_[static_cast<std::size_t>(f.v[static_cast<std::size_t>(Next(edge.opposite))])];
  const Vec2 c = vertices_[static_cast<std::size_t>(f.v[static_cast<std::size_t>(Prev(edge.opposite))])];
  return InsertOnEdge(edge, {0.5 * (b.x + c.x), 0.5 * (b.y + c.y)});
}

void Triangulation::Flip(std::int32_t t, int i) {
  const Face ft = faces_[static_cast<std::size_t>(t)];
  const std::int32_t u = ft.n[static_cast<std::size_t>(i)];
  const Face fu = faces_[static_cast<std::size_t>(u)];
  const std::int32_t a = ft.v[static_cast<std::size_t>(i)];
  const std::int32_t b = ft.v[static_cast<std::size_t>(Next(i))];
  const std::int32_t c = ft.v[static_cast<std::size_t>(Prev(i))];
  const int j = Prev(IndexOf(fu, c));
  const std::int32_t d = fu.v[static_cast<std::size_t>(j)];
  const std::int32_t nab = ft.n[static_cast<std::size_t>(Prev(i))];
  const std::int32_t nca = ft.n[static_cast<std::size_t>(Next(i))];
  const std::int32_t ubd = fu.n[static_cast<std::size_t>(Next(j))];
  const std::int32_t udc = fu.n[static_cast<std::size_t>(Prev(j))];
  const EdgeKind kab = ft.kind[static_cast<std::size_t>(Prev(i))];
  const EdgeKind kca = ft.kind[static_cast<std::size_t>(Next(i))];
  const EdgeKind kbd = fu.kind[static_cast<std::size_t>(Next(j))];
  const EdgeKind kdc = fu.kind[static_cast<std::size_t>(Prev(j))];
  faces_[static_cast<std::size_t>(t)] = Face{{a, b, d}, {ubd, u, nab}, {kbd, EdgeKind::kFree, kab}, ft.inside};
  faces_[static_cast<std::size_t>(u)] = Face{{a, d, c}, {udc, nca, t}, {kdc, kca, EdgeKind::kFree}, fu.inside};
  Relink(ubd, u, t);
  Relink(nca, t, u);
  Touch(t);
  Touch(u);
}

bool Triangulation::IsDelaunay(std::int32_t t, int i) const {
  const Face& ft = faces_[static_cast<std::size_t>(t)];
  const std::int32_t u = ft.n[static_cast<std::size_t>(i)];
  if (u < 0 || ft.kind[static_cast<std::size_t>(i)] != EdgeKind::kFree) return true;
  const Face& fu = faces_[static_cast<std::size_t>(u)];
  const int j = IndexOf(fu, ft.v[static_cast<std::size_t>(Prev(i))]);
  if (j < 0) return true;
  const std::int32_t d = fu.v[static_cast<std::size_t>(Prev(j))];
  const auto at = [&](std::int32_t v) { return vertices_[static_cast<std::size_t>(v)]; };
  return !InCircle(at(ft.v[0]), at(ft.v[1]), at(ft.v[2]), at(d));
}

bool Triangulation::Legalize(std::vector<std::pair<std::int32_t, int>> stack) {
  std::int64_t flips = 0;
  while (!stack.empty()) {
    const auto [t, i] = stack.back();
    stack.pop_back();
    if (IsDelaunay(t, i)) continue;
    if (++flips > kStepLimit) return false;
    const std::int32_t u = faces_[static_cast<std::size_t>(t)].n[static_cast<std::size_t>(i)];
    Flip(t, i);
    // The new point is corner 0 of both faces after the flip.
    stack.emplace_back(t, 0);
    stack.emplace_back(u, 0);
  }
  return true;
}

std::optional<EdgeRef> Triangulation::FindEdge(std::int32_t a, std::int32_t b) const {
  const std::int32_t first = vertexFace_[static_cast<std::size_t>(a)];
  // Round the fan of faces at a one way; a corner of the enclosing
  // triangle is on the hull, where the fan ends, so its fan is searched the
  // other way too.
  for (const bool clockwise : {true, false}) {
    std::int32_t face = first;
    for (std::size_t step = 0; step <= faces_.size(); ++step) {
      const Face& f = faces_[static_cast<std::size_t>(face)];
      const int i = IndexOf(f, a);
      if (i < 0) return std::nullopt;
      if (f.v[static_cast<std::size_t>(Next(i))] == b) return EdgeRef{face, Prev(i)};
      if (f.v[static_cast<std::size_t>(Prev(i))] == b) return EdgeRef{face, Next(i)};
      face = f.n[static_cast<std::size_t>(clockwise ? Prev(i) : Next(i))];
      if (face == first) return std::nullopt;
      if (face < 0) break;
    }
  }
  return std::nullopt;
}

void Triangulation::SetKind(EdgeRef edge, EdgeKind kind) {
  Face& f = faces_[static_cast<std::size_t>(edge.face)];
  f.kind[static_cast<std::size_t>(edge.opposite)] = kind;
  const std::int32_t u = f.n[static_cast<std::size_t>(edge.opposite)];
  if (u < 0) return;
  Face& g = faces_[static_cast<std::size_t>(u)];
  for (int k = 0; k < 3; ++k) {
    if (g.n[static_cast<std::size_t>(k)] == edge.face) g.kind[static_cast<std::size_t>(k)] = kind;
  }
}

bool Triangulation::Constrain(std::int32_t a, std::int32_t b, EdgeKind kind) {
  if (const auto edge = FindEdge(a, b)) {
    const Face& f = faces_[static_cast<std::size_t>(edge->face)];
    SetKind(*edge, std::max(kind, f.kind[static_cast<std::size_t>(edge->opposite)]));
    return true;
  }
  const auto at = [&](std::int32_t v) { return vertices_[static_cast<std::size_t>(v)]; };
  const Vec2 pa = at(a), pb = at(b);

  // The edges the segment crosses, from a to b: each as its vertex on the
  // right of a -> b, then its vertex on the left.
  std::deque<std::pair<std::int32_t, std::int32_t>> crossing;
  std::int32_t right = -1, left = -1, face = -1;
  {
    std::int32_t f0 = vertexFace_[static_cast<std::size_t>(a)];
    for (std::size_t step = 0; step <= faces_.size() && right < 0; ++step) {
      const Face& f = faces_[static_cast<std::size_t>(f0)];
      const int i = IndexOf(f, a);
      if (i < 0) return false;
      const std::int32_t v1 = f.v[static_cast<std::size_t>(Next(i))];
      const std::int32_t v2 = f.v[static_cast<std::size_t>(Prev(i))];
      if (Turn(pa, at(v1), pb) > 0 && Turn(pa, at(v2), pb) < 0) {
        right = v1;
        left = v2;
        face = f.n[static_cast<std::size_t>(i)];
      }
      f0 = f.n[static_cast<std::size_t>(Prev(i))];
      if (f0 < 0) return false;
    }
    if (right < 0 || face < 0) return false;
  }
  crossing.emplace_back(right, left);
  for (std::size_t step = 0;; ++step) {
    if (step > faces_.size() || face < 0) return false;
    const Face& f = faces_[static_cast<std::size_t>(face)];
    const int i = IndexOf(f, left);
    if (i < 0) return false;
    // Across right -> left the face is (left, right, w).
    const std::int32_t w = f.v[static_cast<std::size_t>(Prev(i))];
    if (w == b) break;
    const int side = Turn(pa, pb, at(w));
    if (side == 0) return false;
    const int k = IndexOf(f, side < 0 ? right : left);
    if (side < 0) {
      right = w;
    } else {
      left = w;
    }
    face = f.n[static_cast<std::size_t>(k)];
    crossing.emplace_back(right, left);
  }

  // Flip the crossing edges away (Sloan): an edge whose two faces make a
  // convex quadrilateral is flipped; one that still crosses goes back in the
  // queue.
  std::vector<std::pair<std::int32_t, std::int32_t>> made;
  const std::int64_t limit =
      std::min<std::int64_t>(kStepLimit, 1000 + 20 * static_cast<std::int64_t>(crossing.size() * crossing.size()));
  for (std::int64_t step = 0; !crossing.empty(); ++step) {
    if (step > limit) return false;
    const auto [u, w] = crossing.front();
    crossing.pop_front();
    const auto edge = FindEdge(u, w);
    if (!edge) return false;
    const Face& f = faces_[static_cast<std::size_t>(edge->face)];
    const std::int32_t x = f.v[static_cast<std::size_t>(edge->opposite)];
    const std::int32_t other = f.n[static_cast<std::size_t>(edge->opposite)];
    if (other < 0 || f.kind[static_cast<std::size_t>(edge->opposite)] != EdgeKind::kFree) return false;
    const Face& g = faces_[static_cast<std::size_t>(other)];
    const int gi = IndexOf(g, f.v[static_cast<std::size_t>(Prev(edge->opposite))]);
    const std::int32_t y = g.v[static_cast<std::size_t>(Prev(gi))];
    if (!CrossProperly(at(x), at(y), at(u), at(w))) {
      crossing.emplace_back(u, w);
      continue;
    }
    Flip(edge->face, edge->opposite);
    if (x != a && x != b && y != a && y != b && CrossProperly(pa, pb, at(x), at(y))) {
      crossing.emplace_back(x, y);
    } else {
      made.emplace_back(x, y);
    }
  }
  const auto edge = FindEdge(a, b);
  if (!edge) return false;
  SetKind(*edge, kind);

  // Bring the new edges back to Delaunay where the constraint allows.
  for (std::int64_t round = 0;; ++round) {
    if (round > limit) return false;
    bool flipped = false;
    for (auto& [x, y] : made) {
      const auto e = FindEdge(x, y);
      if (!e || IsDelaunay(e->face, e->opposite)) continue;
      const Face& f = faces_[static_cast<std::size_t>(e->face)];
      const std::int32_t p = f.v[static_cast<std::size_t>(e->opposite)];
      const std::int32_t other = f.n[static_cast<std::size_t>(e->opposite)];
      const Face& g = faces_[static_cast<std::size_t>(other)];
      const std::int32_t q = g.v[static_cast<std::size_t>(Prev(IndexOf(g, f.v[static_cast<std::size_t>(Prev(e->opposite))])))];
      if (!CrossProperly(at(p), at(q), at(x), at(y))) continue;
      Flip(e->face, e->opposite);
      x = p;
      y = q;
      flipped = true;
    }
    if (!flipped) break;
  }
  return true;
}

bool Triangulation::FlipFlatFaces(double tolerance) {
  const auto at = [&](std::int32_t v) { return vertices_[static_cast<std::size_t>(v)]; };
  // The longest edge of a flat face, or -1 when it is not flat.
  const auto flatAcross = [&](const Face& f) {
    int longest = 0;
    double length = 0;
    for (int k = 0; k < 3; ++k) {
      const Vec2 b = at(f.v[static_cast<std::size_t>(Next(k))]), c = at(f.v[static_cast<std::size_t>(Prev(k))]);
      const double l = std::hypot(c.x - b.x, c.y - b.y);
      if (l > length) {
        length = l;
        longest = k;
      }
    }
    const Vec2 a = at(f.v[0]), b = at(f.v[1]), c = at(f.v[2]);
    const double twiceArea = std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    return twiceArea <= tolerance * length ? longest : -1;
  };
  for (int pass = 0; pass < 8; ++pass) {
    bool flat = false;
    for (std::size_t t = 0; t < faces_.size(); ++t) {
      const Face& f = faces_[t];
      if (!f.inside) continue;
      const int k = flatAcross(f);
      if (k < 0) continue;
      flat = true;
      const std::int32_t u = f.n[static_cast<std::size_t>(k)];
      if (u < 0 || !faces_[static_cast<std::size_t>(u)].inside || f.kind[static_cast<std::size_t>(k)] != EdgeKind::kFree) {
        continue;
      }
      const Face& g = faces_[static_cast<std::size_t>(u)];
      const std::int32_t b = f.v[static_cast<std::size_t>(Next(k))], c = f.v[static_cast<std::size_t>(Prev(k))];
      const std::int32_t d = g.v[static_cast<std::size_t>(Prev(IndexOf(g, c)))];
      if (CrossProperly(at(f.v[static_cast<std::size_t>(k)]), at(d), at(b), at(c))) {
        Flip(static_cast<std::int32_t>(t), k);
      }
    }
    if (!flat) return true;
  }
  return false;
}

void Triangulation::MarkInside() {
  // Breadth first from the faces at the enclosing corners; crossing a
  // boundary edge goes one level deeper. Odd levels are inside the outline
  // and outside every opening.
  std::vector<int> level(faces_.size(), -1);
  std::deque<std::int32_t> queue;
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    const Face& f = faces_[i];
    if (IsEnclosing(f.v[0]) || IsEnclosing(f.v[1]) || IsEnclosing(f.v[2])) {
      level[i] = 0;
      queue.push_back(static_cast<std::int32_t>(i));
    }
  }
  while (!queue.empty()) {
    const std::int32_t t = queue.front();
    queue.pop_front();
    const Face& f = faces_[static_cast<std::size_t>(t)];
    for (int k = 0; k < 3; ++k) {
      const std::int32_t u = f.n[static_cast<std::size_t>(k)];
      if (u < 0) continue;
      const bool boundary = f.kind[static_cast<std::size_t>(k)] == EdgeKind::kBoundary;
      const int next = level[static_cast<std::size_t>(t)] + (boundary ? 1 : 0);
      int& seen = level[static_cast<std::size_t>(u)];
      if (seen >= 0 && seen <= next) continue;
      seen = next;
      if (boundary) {
        queue.push_back(u);
      } else {
        queue.push_front(u);
      }
    }
  }
  for (std::size_t i = 0; i < faces_.size(); ++i) faces_[i].inside = level[i] % 2 == 1;
}

}  // namespace corvane::shellmesh::detail
