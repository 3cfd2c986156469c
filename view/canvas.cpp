#include "view/canvas.h"

#include <algorithm>
#include <cmath>

namespace corvane::view {
namespace {

// Lines in a model with more members than this are one pixel wide.
constexpr size_t kThinLinesFrom = 20000;

class Painter {
 public:
  explicit Painter(const Canvas& c) : c_(c) {}

  void Clear() {
    for (int y = 0; y < c_.height; ++y) std::fill_n(Row(y), c_.width, kBackground);
  }

  // A convex polygon by its pixel centres; a concave quadrilateral fills
  // its hull. Alpha 255 paints over.
  void Fill(const ScreenPoint* const* corners, int count, Colour colour, std::uint32_t alpha) {
    float top = corners[0]->y, bottom = top;
    for (int i = 0; i < count; ++i) {
      if (!Finite(*corners[i])) return;
      top = std::min(top, corners[i]->y), bottom = std::max(bottom, corners[i]->y);
    }
    // Clamped before any conversion to int, which would overflow.
    const float limit = static_cast<float>(c_.height) + 1;
    top = std::clamp(top, -1.0f, limit), bottom = std::clamp(bottom, -1.0f, limit);
    const int y0 = std::max(0, static_cast<int>(std::ceil(top - 0.5f)));
    const int y1 = std::min(c_.height - 1, static_cast<int>(std::ceil(bottom - 0.5f)) - 1);
    const std::uint32_t srb = (colour & 0xFF00FF) * alpha, sg = (colour & 0x00FF00) * alpha;
    const std::uint32_t keep = 256 - alpha;
    for (int y = y0; y <= y1; ++y) {
      const float yc = static_cast<float>(y) + 0.5f;
      float left = 3.4e38f, right = -3.4e38f;
      for (int i = 0, j = count - 1; i < count; j = i++) {
        const ScreenPoint &a = *corners[i], &b = *corners[j];
        if ((a.y <= yc) == (b.y <= yc)) continue;
        const float x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
        left = std::min(left, x), right = std::max(right, x);
      }
      if (left > right) continue;
      const float across = static_cast<float>(c_.width) + 1;
      const int x0 = static_cast<int>(std::ceil(std::clamp(left, 0.0f, across) - 0.5f));
      const int x1 = std::min(c_.width, static_cast<int>(std::ceil(std::clamp(right, 0.0f, across) - 0.5f)));
      if (x0 >= x1) continue;
      Colour* row = Row(y);
      if (alpha >= 255) {
        std::fill(row + x0, row + x1, colour);
        continue;
      }
      for (int x = x0; x < x1; ++x) {
        const Colour d = row[x];
        row[x] = 0xFF000000 | (((srb + (d & 0xFF00FF) * keep) >> 8) & 0xFF00FF) |
                 (((sg + (d & 0x00FF00) * keep) >> 8) & 0x00FF00);
      }
    }
  }

  // A line between pixel centres, clipped to the canvas; `wide` adds a
  // second pixel across it.
  void Line(ScreenPoint a, ScreenPoint b, Colour colour, bool wide) {
    if (!Finite(a) || !Finite(b)) return;
    float ax = a.x - 0.5f, ay = a.y - 0.5f, bx = b.x - 0.5f, by = b.y - 0.5f;
    if (!Clip(ax, ay, bx, by)) return;
    const float dx = bx - ax, dy = by - ay;
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
    const float sx = steps ? dx / static_cast<float>(steps) : 0, sy = steps ? dy / static_cast<float>(steps) : 0;
    const bool steep = std::fabs(dy) > std::fabs(dx);
    float x = ax + 0.5f, y = ay + 0.5f;  // rounding by truncation of non-negatives
    for (int i = 0; i <= steps; ++i, x += sx, y += sy) {
      const int px = std::min(static_cast<int>(x), c_.width - 1), py = std::min(static_cast<int>(y), c_.height - 1);
      Colour* row = Row(py);
      row[px] = colour;
      if (wide) {
        if (steep) {
          if (px + 1 < c_.width) row[px + 1] = colour;
        } else if (py + 1 < c_.height) {
          Row(py + 1)[px] = colour;
        }
      }
    }
  }

  void Cross(const ScreenPoint& p, Colour colour) {
    Line({p.x - 3, p.y - 3, 0}, {p.x + 3, p.y + 3, 0}, colour, true);
    Line({p.x - 3, p.y + 3, 0}, {p.x + 3, p.y - 3, 0}, colour, true);
  }

  // A support: a filled triangle under the joint, its apex at the joint.
  void Support(const ScreenPoint& p, Colour colour) {
    const ScreenPoint a{p.x, p.y, 0}, b{p.x - 5, p.y + 8, 0}, c{p.x + 5, p.y + 8, 0};
    const ScreenPoint* corners[] = {&a, &b, &c};
    Fill(corners, 3, colour, 255);
  }

 private:
  static bool Finite(const ScreenPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
  Colour* Row(int y) const { return c_.pixels + static_cast<std::ptrdiff_t>(y) * c_.stride; }

  // Liang-Barsky against [0, width - 1] x [0, height - 1].
  bool Clip(float& ax, float& ay, float& bx, float& by) const {
    const float dx = bx - ax, dy = by - ay;
    float t0 = 0, t1 = 1;
    const float xmax = static_cast<float>(c_.width - 1), ymax = static_cast<float>(c_.height - 1);
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {ax, xmax - ax, ay, ymax - ay};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return false;
        continue;
      }
      const float t = q[i] / p[i];
      if (p[i] < 0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
      if (t0 > t1) return false;
    }
    const float x0 = ax + t0 * dx, y0 = ay + t0 * dy;
    bx = ax + t1 * dx, by = ay + t1 * dy;
    ax = x0, ay = y0;
    auto inside = [&](float x, float y) { return x >= -0.01f && y >= -0.01f && x <= xmax + 0.01f && y <= ymax + 0.01f; };
    if (!inside(ax, ay) || !inside(bx, by)) return false;
    ax = std::clamp(ax, 0.0f, xmax), ay = std::clamp(ay, 0.0f, ymax);
    bx = std::clamp(bx, 0.0f, xmax), by = std::clamp(by, 0.0f, ymax);
    return true;
  }

  Canvas c_;
};

}  // namespace

void Paint(const Scene& scene, const StoryFilter& filter, const std::vector<ScreenPoint>& projected,
           const Canvas& canvas) {
  if (canvas.width <= 0 || canvas.height <= 0 || !canvas.pixels) return;
  Painter painter(canvas);
  painter.Clear();
  if (projected.size() != scene.vertices.size()) return;
  for (const Polygon& p : scene.polygons) {
    if (!filter.Shows(p.story)) continue;
    const ScreenPoint* corners[4];
    for (int i = 0; i < p.count; ++i) corners[i] = &projected[p.v[i]];
    painter.Fill(corners, p.count, ColourOf(p.category), kShellAlpha);
  }
  const bool wide = scene.segments.size() < kThinLinesFrom;
  // The unresolved ones last, so that no other line hides them.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Segment& g : scene.segments) {
      if (!filter.Shows(g.story)) continue;
      const bool unresolved = g.category == Category::kUnresolvedMember || g.category == Category::kUnresolvedShell;
      if (unresolved != (pass == 1)) continue;
      painter.Line(projected[g.a], projected[g.b], ColourOf(g.category), wide);
    }
  }
  for (const Marker& m : scene.markers) {
    if (!filter.Shows(m.story)) continue;
    if (m.category == Category::kSupport) painter.Support(projected[m.vertex], ColourOf(m.category));
    else painter.Cross(projected[m.vertex], ColourOf(m.category));
  }
}

}  // namespace corvane::view
