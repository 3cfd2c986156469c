#pragma once
// Paints the projected scene into 32-bit pixels (0xAARRGGBB, rows top to
// bottom): the memory of a Qt image or of a Windows DIB section, so that
// both windows show the same picture, pixel for pixel. Shells first, filled
// at kShellAlpha over what lies below, then the members as lines, then the
// markers. No depth test: the members always show through the shells.
#include <cstdint>
#include <vector>

#include "view/camera.h"
#include "view/scene.h"

namespace corvane::view {

inline constexpr Colour kBackground = 0xFFFFFFFF;

struct Canvas {
  Colour* pixels = nullptr;
  int width = 0, height = 0;
  int stride = 0;  // pixels from one row to the next
  Colour At(int x, int y) const { return pixels[static_cast<std::ptrdiff_t>(y) * stride + x]; }
};

// The picture of the shown items, `projected` from Camera::ProjectAll.
// Lines are two pixels wide in a small model, one in a large one.
void Paint(const Scene& scene, const StoryFilter& filter, const std::vector<ScreenPoint>& projected,
           const Canvas& canvas);

// An image of its own, for the tests and the picture file.
struct Image {
  int width = 0, height = 0;
  std::vector<Colour> pixels;
  Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), kBackground) {}
  Canvas canvas() { return {pixels.data(), width, height, width}; }
};

}  // namespace corvane::view
