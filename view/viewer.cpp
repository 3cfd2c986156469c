#include "view/viewer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace corvane::view {

Viewer::Viewer(const Building& building, int width, int height, WrittenItems written)
    : building_(building), written_(std::move(written)), scene_(BuildScene(building, written_)) {
  camera_.SetViewport(width, height);
  ShowStandard(StandardView::kIsometric);
}

void Viewer::ShowWritten(WrittenItems written) {
  written_ = std::move(written);
  scene_ = BuildScene(building_, written_);
  projectedValid_ = false;
}

void Viewer::Resize(int width, int height) {
  if (width == camera_.width() && height == camera_.height()) return;
  camera_.SetViewport(width, height);
  projectedValid_ = false;
  if (fitted_) Fit();
}

void Viewer::DragBy(Drag drag, double dx, double dy) {
  if (drag == Drag::kOrbit) camera_.Orbit(dx, dy);
  else camera_.Pan(dx, dy);
  projectedValid_ = false;
  fitted_ = false;
}

void Viewer::Wheel(double notches, double x, double y) {
  camera_.Zoom(std::pow(1.2, std::clamp(notches, -20.0, 20.0)), x, y);
  projectedValid_ = false;
  fitted_ = false;
}

void Viewer::Fit() {
  camera_.Fit(scene_, filter_);
  projectedValid_ = false;
  fitted_ = true;
}

void Viewer::ShowStandard(StandardView standard) {
  camera_.SetStandardView(standard);
  Fit();
}

bool Viewer::Key(char key) {
  switch (std::tolower(static_cast<unsigned char>(key))) {
    case 't': ShowStandard(StandardView::kTop); return true;
    case 'f': ShowStandard(StandardView::kFront); return true;
    case 's': ShowStandard(StandardView::kSide); return true;
    case 'i': ShowStandard(StandardView::kIsometric); return true;
    case 'a': Fit(); return true;
    default: return false;
  }
}

void Viewer::ShowStory(std::int32_t story) {
  filter_.story = story >= 0 && story < scene_.storyCount ? story : kNone;
  projectedValid_ = false;
}

void Viewer::Project() {
  if (projectedValid_) return;
  camera_.ProjectAll(scene_, projected_);
  projectedValid_ = true;
}

void Viewer::Paint(const Canvas& canvas) {
  Project();
  view::Paint(scene_, filter_, projected_, canvas);
}

std::optional<ItemRef> Viewer::PickAt(double x, double y) {
  Project();
  return Pick(scene_, filter_, projected_, x, y);
}

std::string Viewer::DescribeAt(double x, double y, Language language) {
  const std::optional<ItemRef> item = PickAt(x, y);
  return item ? Describe(building_, *item, language, written_) : std::string();
}

std::vector<LegendEntry> Viewer::Legend() const {
  std::vector<LegendEntry> entries;
  for (int c = 0; c < static_cast<int>(Category::kCount); ++c) {
    if (scene_.counts[c] == 0) continue;
    const auto category = static_cast<Category>(c);
    entries.push_back({category, ColourOf(category), LabelOf(category), scene_.counts[c]});
  }
  return entries;
}

}  // namespace corvane::view
