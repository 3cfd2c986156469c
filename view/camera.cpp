#include "view/camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::view {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerPixel = 0.01;
constexpr double kMargin = 0.06;  // of the canvas, on every side

double Dot(const double a[3], double x, double y, double z) { return a[0] * x + a[1] * y + a[2] * z; }

template <class Visit>
void ForEachShownVertex(const Scene& s, const StoryFilter& filter, Visit&& visit) {
  for (const Polygon& p : s.polygons)
    if (filter.Shows(p.story))
      for (int i = 0; i < p.count; ++i) visit(p.v[i]);
  for (const Segment& g : s.segments)
    if (filter.Shows(g.story)) {
      visit(g.a);
      visit(g.b);
    }
  for (const Marker& m : s.markers)
    if (filter.Shows(m.story)) visit(m.vertex);
}

bool Finite(const ScreenPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

double SegmentDistance(const ScreenPoint& a, const ScreenPoint& b, double x, double y) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.x + t * dx - x, ey = a.y + t * dy - y;
  return std::sqrt(ex * ex + ey * ey);
}

bool Covers(const ScreenPoint* corners[], int count, double x, double y) {
  bool inside = false;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const ScreenPoint& a = *corners[i];
    const ScreenPoint& b = *corners[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace

void Camera::SetViewport(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

void Camera::SetStandardView(StandardView view) {
  switch (view) {
    case StandardView::kTop: yaw_ = 0, pitch_ = kPi / 2; break;
    case StandardView::kFront: yaw_ = 0, pitch_ = 0; break;
    case StandardView::kSide: yaw_ = kPi / 2, pitch_ = 0; break;
    case StandardView::kIsometric: yaw_ = kPi / 4, pitch_ = std::atan(1 / std::sqrt(2.0)); break;
  }
  UpdateAxes();
}

void Camera::Orbit(double dx, double dy) {
  yaw_ = std::remainder(yaw_ - dx * kRadiansPerPixel, 2 * kPi);
  pitch_ = std::clamp(pitch_ + dy * kRadiansPerPixel, -kPi / 2, kPi / 2);
  UpdateAxes();
}

void Camera::Pan(double dx, double dy) {
  for (int i = 0; i < 3; ++i) target_[i] -= (dx * right_[i] - dy * up_[i]) / scale_;
}

void Camera::Zoom(double factor, double x, double y) {
  if (!(factor > 0) || !std::isfinite(factor)) return;
  const double next = std::clamp(scale_ * factor, 1e-9, 1e9);
  factor = next / scale_;
  const double ox = (x - width_ / 2.0) / scale_, oy = -(y - height_ / 2.0) / scale_;
  for (int i = 0; i < 3; ++i) target_[i] += (ox * right_[i] + oy * up_[i]) * (1 - 1 / factor);
  scale_ = next;
}

void Camera::Fit(const Scene& scene, const StoryFilter& filter) {
  double lo[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  double hi[2] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
  double loDepth = std::numeric_limits<double>::max(), hiDepth = std::numeric_limits<double>::lowest();
  ForEachShownVertex(scene, filter, [&](std::uint32_t k) {
    const Vertex& v = scene.vertices[k];
    const double r = Dot(right_, v.x, v.y, v.z), u = Dot(up_, v.x, v.y, v.z), f = Dot(forward_, v.x, v.y, v.z);
    lo[0] = std::min(lo[0], r), hi[0] = std::max(hi[0], r);
    lo[1] = std::min(lo[1], u), hi[1] = std::max(hi[1], u);
    loDepth = std::min(loDepth, f), hiDepth = std::max(hiDepth, f);
  });
  if (lo[0] > hi[0]) return;
  const double cr = (lo[0] + hi[0]) / 2, cu = (lo[1] + hi[1]) / 2, cf = (loDepth + hiDepth) / 2;
  for (int i = 0; i < 3; ++i) target_[i] = cr * right_[i] + cu * up_[i] + cf * forward_[i];
  const double usable = 1 - 2 * kMargin;
  const double sx = hi[0] > lo[0] ? usable * width_ / (hi[0] - lo[0]) : 1e9;
  const double sy = hi[1] > lo[1] ? usable * height_ / (hi[1] - lo[1]) : 1e9;
  double s = std::min(sx, sy);
  if (s >= 1e9) s = scale_;  // a single point: keep the scale
  scale_ = std::clamp(s, 1e-9, 1e9);
}

ScreenPoint Camera::Project(const Vertex& v) const {
  const double x = v.x - target_[0], y = v.y - target_[1], z = v.z - target_[2];
  return {static_cast<float>(width_ / 2.0 + scale_ * Dot(right_, x, y, z)),
          static_cast<float>(height_ / 2.0 - scale_ * Dot(up_, x, y, z)),
          static_cast<float>(Dot(forward_, x, y, z))};
}

void Camera::ProjectAll(const Scene& scene, std::vector<ScreenPoint>& points) const {
  points.resize(scene.vertices.size());
  // In single precision, relative to the target: a tower's coordinates and
  // the pixels both fit well within it.
  const float r[3] = {static_cast<float>(scale_ * right_[0]), static_cast<float>(scale_ * right_[1]),
                      static_cast<float>(scale_ * right_[2])};
  const float u[3] = {static_cast<float>(scale_ * up_[0]), static_cast<float>(scale_ * up_[1]),
                      static_cast<float>(scale_ * up_[2])};
  const float f[3] = {static_cast<float>(forward_[0]), static_cast<float>(forward_[1]),
                      static_cast<float>(forward_[2])};
  const float t[3] = {static_cast<float>(target_[0]), static_cast<float>(target_[1]),
                      static_cast<float>(target_[2])};
  const float cx = static_cast<float>(width_ / 2.0), cy = static_cast<float>(height_ / 2.0);
  const size_t n = scene.vertices.size();
  for (size_t k = 0; k < n; ++k) {
    const Vertex& v = scene.vertices[k];
    const float x = v.x - t[0], y = v.y - t[1], z = v.z - t[2];
    points[k] = {cx + r[0] * x + r[1] * y + r[2] * z, cy - (u[0] * x + u[1] * y + u[2] * z),
                 f[0] * x + f[1] * y + f[2] * z};
  }
}

void Camera::UpdateAxes() {
  const double cy = std::cos(yaw_), sy = std::sin(yaw_), cp = std::cos(pitch_), sp = std::sin(pitch_);
  right_[0] = cy, right_[1] = sy, right_[2] = 0;
  // Forward: the horizontal heading (-sin yaw, cos yaw) tipped down by the
  // pitch; up = right x forward.
  forward_[0] = -sy * cp, forward_[1] = cy * cp, forward_[2] = -sp;
  up_[0] = right_[1] * forward_[2] - right_[2] * forward_[1];
  up_[1] = right_[2] * forward_[0] - right_[0] * forward_[2];
  up_[2] = right_[0] * forward_[1] - right_[1] * forward_[0];
}

std::optional<ItemRef> Pick(const Scene& scene, const StoryFilter& filter,
                            const std::vector<ScreenPoint>& projected, double x, double y,
                            double tolerance) {
  if (projected.size() != scene.vertices.size()) return std::nullopt;
  std::optional<ItemRef> best;
  double bestDistance = tolerance, bestDepth = std::numeric_limits<double>::max();
  auto consider = [&](double distance, double depth, const ItemRef& item) {
    if (distance > bestDistance || (distance == bestDistance && best && depth >= bestDepth)) return;
    if (!std::isfinite(distance)) return;
    best = item, bestDistance = distance, bestDepth = depth;
  };
  for (const Marker& m : scene.markers) {
    if (!filter.Shows(m.story)) continue;
    const ScreenPoint& p = projected[m.vertex];
    consider(std::hypot(p.x - x, p.y - y), p.depth, m.item);
  }
  for (const Segment& g : scene.segments) {
    if (!filter.Shows(g.story)) continue;
    const ScreenPoint &a = projected[g.a], &b = projected[g.b];
    if (!Finite(a) || !Finite(b)) continue;
    consider(SegmentDistance(a, b, x, y), (a.depth + b.depth) / 2.0, g.item);
  }
  if (best) return best;
  for (const Polygon& p : scene.polygons) {
    if (!filter.Shows(p.story)) continue;
    const ScreenPoint* corners[4];
    double depth = 0;
    for (int i = 0; i < p.count; ++i) {
      corners[i] = &projected[p.v[i]];
      depth += corners[i]->depth;
    }
    depth /= p.count;
    if (Covers(corners, p.count, x, y) && (!best || depth < bestDepth)) {
      best = ItemRef{ItemKind::kShell, p.shell};
      bestDepth = depth;
    }
  }
  return best;
}

}  // namespace corvane::view
