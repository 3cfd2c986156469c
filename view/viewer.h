#pragma once
// The 3D view's state and behaviour, shared by both windows: the scene of
// one building, the camera, the story filter, and what the mouse and the
// keys do. A window passes its events here and shows the pixels Paint
// gives; picking answers with the status bar's text.
#include <optional>
#include <string>
#include <vector>

#include "model/building.h"
#include "view/camera.h"
#include "view/canvas.h"
#include "view/scene.h"

namespace corvane::view {

enum class Drag { kOrbit, kPan };

struct LegendEntry {
  Category category;
  Colour colour;
  const char* label;    // UTF-8
  std::int64_t count;
};

class Viewer {
 public:
  // The building must outlive the viewer. Starts in the isometric view,
  // fitted to a canvas of the given size.
  Viewer(const Building& building, int width, int height, WrittenItems written = {});

  // Paints the members and shells by another stream's elements (the
  // window's element box changed); the camera stays.
  void ShowWritten(WrittenItems written);

  // A new canvas size fits the model again when the camera is as the last
  // fit or standard view left it, and otherwise keeps the scale and the
  // model's centre at the centre.
  void Resize(int width, int height);
  void DragBy(Drag drag, double dx, double dy);
  // One notch of a wheel (120 units) zooms by 1.2, about the pointer.
  void Wheel(double notches, double x, double y);
  void Fit();
  void ShowStandard(StandardView standard);
  // A key of the view, case ignored: T top, F front, S side, I isometric,
  // A all (fit). False for any other key.
  bool Key(char key);
  // Shows one story (an index into Building::stories) or, with kNone, all.
  void ShowStory(std::int32_t story);
  std::int32_t shownStory() const { return filter_.story; }

  // Paints the canvas, which must be of the camera's size.
  void Paint(const Canvas& canvas);
  // The item under the point and its description, as of the last Paint
  // (or the present camera when nothing was painted since it moved).
  std::optional<ItemRef> PickAt(double x, double y);
  std::string DescribeAt(double x, double y, Language language = Language::kChinese);

  // The categories the model has, with their counts.
  std::vector<LegendEntry> Legend() const;

  const Scene& scene() const { return scene_; }
  const Camera& camera() const { return camera_; }
  const Building& building() const { return building_; }

 private:
  void Project();

  const Building& building_;
  WrittenItems written_;
  Scene scene_;
  Camera camera_;
  StoryFilter filter_;
  std::vector<ScreenPoint> projected_;
  bool projectedValid_ = false;
  // Whether the camera is as the last fit left it: a new canvas size then
  // fits again, until the user moves the model.
  bool fitted_ = false;
};

}  // namespace corvane::view
