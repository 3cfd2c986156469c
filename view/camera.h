#pragma once
// The view's camera: a parallel projection of the scene onto the window,
// turned about the vertical (yaw) and tipped towards the viewer (pitch),
// scaled and shifted. It orbits, pans, zooms about a screen point, fits what
// is shown and takes the standard views. Screen x runs right and y down,
// in pixels from the canvas's top left corner.
#include <cstdint>
#include <optional>
#include <vector>

#include "view/scene.h"

namespace corvane::view {

enum class StandardView { kTop, kFront, kSide, kIsometric };

struct ScreenPoint {
  float x = 0, y = 0;
  float depth = 0;  // along the line of sight: larger is farther
};

class Camera {
 public:
  void SetViewport(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Top: plan, x right, y up. Front: from -y, x right, z up. Side: from +x,
  // y right, z up. Isometric: from +x, -y, +z, z up.
  void SetStandardView(StandardView view);
  // Turns the model by a drag of so many pixels: right turns it about the
  // vertical, down tips its top towards the viewer.
  void Orbit(double dx, double dy);
  // Moves the model with the mouse by so many pixels.
  void Pan(double dx, double dy);
  // Scales by the factor, keeping the point under (x, y) where it is.
  void Zoom(double factor, double x, double y);
  // Centres and scales so that the shown items fill the canvas, with a
  // margin; an empty view keeps its scale.
  void Fit(const Scene& scene, const StoryFilter& filter);

  ScreenPoint Project(const Vertex& v) const;
  // Projects every vertex of the scene, vertex k into points[k].
  void ProjectAll(const Scene& scene, std::vector<ScreenPoint>& points) const;

  double yaw() const { return yaw_; }
  double pitch() const { return pitch_; }
  double scale() const { return scale_; }

 private:
  void UpdateAxes();

  int width_ = 640, height_ = 480;
  double yaw_ = 0, pitch_ = 0;  // radians
  double scale_ = 1;            // pixels per metre
  double target_[3] = {0, 0, 0};  // the model point at the canvas's centre
  double right_[3] = {1, 0, 0}, up_[3] = {0, 0, 1}, forward_[3] = {0, 1, 0};
};

// The item under the screen point (x, y), given the scene projected by
// ProjectAll: a marker or a line within `tolerance` pixels (the nearest),
// else the nearest shell that covers the point. Only shown items count.
std::optional<ItemRef> Pick(const Scene& scene, const StoryFilter& filter,
                            const std::vector<ScreenPoint>& projected, double x, double y,
                            double tolerance = 4);

}  // namespace corvane::view
