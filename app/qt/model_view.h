#pragma once
// The 3D view of an imported building in Qt: a resizable window of its own
// with a row of controls (story, standard views, fit, picture file), the
// canvas and a status bar. The view's behaviour is the core's
// (view/viewer.h); this window passes it the mouse and the keys, puts its
// pixels on the screen with QPainter and draws the legend over them.
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "model/building.h"
#include "text/messages.h"
#include "view/viewer.h"

class QComboBox;
class QStatusBar;

namespace corvane::qtui {

// The canvas: paints the core's picture and the legend; drag to orbit
// (left) or pan (right, middle), wheel to zoom, double-click to fit, click
// to pick, keys T F S I A for the views.
class ModelCanvas : public QWidget {
 public:
  ModelCanvas(view::Viewer& viewer, QWidget* parent);

  // What the canvas shows at its present size: the model and the legend.
  QImage Picture();
  // Called with the picked item's description ("" for none).
  std::function<void(const QString&)> picked;
  // The language of the legend and the descriptions.
  Language language = Language::kChinese;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void DrawLegend(QImage& image) const;

  view::Viewer& viewer_;
  QPoint last_, pressedAt_;
  Qt::MouseButton button_ = Qt::NoButton;
  bool moved_ = false;
};

class ModelViewWindow : public QWidget {
 public:
  // Keeps a copy of the building: a later import leaves this window as it is.
  // Its texts are in the language.
  // Its members and shells are painted by the stream of the elements
  // chosen (current or legacy).
  explicit ModelViewWindow(const Building& building, Language language = Language::kChinese,
                           QWidget* parent = nullptr, bool currentElements = false);
  // Paints by the stream of other elements; the camera stays.
  void ShowElements(bool currentElements);
  ~ModelViewWindow() override;

  view::Viewer& viewer() { return *viewer_; }
  ModelCanvas* canvas() const { return canvas_; }
  // Writes what the canvas shows as a PNG file; false when it cannot.
  bool SavePicture(const QString& file);

 private:
  void AddControls(QWidget* row);
  void SaveAs();

  // The text (made in Chinese) in the window's language.
  QString Say(std::string_view text) const;

  Building building_;
  Language language_;
  std::unique_ptr<view::Viewer> viewer_;
  ModelCanvas* canvas_ = nullptr;
  QComboBox* stories_ = nullptr;
  QStatusBar* status_ = nullptr;
};

}  // namespace corvane::qtui
