// Times the Qt 3D view window on a generated tower, on the display it is
// given (Xvfb for the figures in the README): from the button's call to the
// first picture on the screen, then orbit frames, each a drag step and a
// synchronous repaint that puts the picture on the display. For
// comparison, the same frame drawn with QPainter's own lines and polygons
// into an image (what the window would do without the core's painter).
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/qt/model_view.h"
#include "bench/tower.h"
#include "reader/import.h"
#include "text/lines.h"
#include "text/log.h"

namespace view = corvane::view;

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// One frame with QPainter: every shell a polygon, the lines batched by
// colour.
double QPainterFrame(const view::Viewer& viewer, QImage& image) {
  QElapsedTimer timer;
  timer.start();
  std::vector<view::ScreenPoint> p;
  viewer.camera().ProjectAll(viewer.scene(), p);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::NoPen);
  for (const view::Polygon& g : viewer.scene().polygons) {
    QColor c = QColor::fromRgb(view::ColourOf(g.category));
    c.setAlpha(view::kShellAlpha);
    painter.setBrush(c);
    QPointF corners[4];
    for (int i = 0; i < g.count; ++i) corners[i] = QPointF(p[g.v[i]].x, p[g.v[i]].y);
    painter.drawConvexPolygon(corners, g.count);
  }
  std::vector<QLineF> lines[static_cast<int>(view::Category::kCount)];
  for (const view::Segment& g : viewer.scene().segments)
    lines[static_cast<int>(g.category)].emplace_back(p[g.a].x, p[g.a].y, p[g.b].x, p[g.b].y);
  for (int c = 0; c < static_cast<int>(view::Category::kCount); ++c) {
    painter.setPen(QColor::fromRgb(view::ColourOf(static_cast<view::Category>(c))));
    painter.drawLines(lines[c].data(), static_cast<int>(lines[c].size()));
  }
  painter.end();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  corvane::bench::TowerSize size;
  size.stories = 120, size.bays_x = 40, size.bays_y = 40;
  int frames = 30;
  QString picture;  // --save FILE: the first picture as a PNG
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
    else if (arg == "--save" && i + 1 < argc) picture = QString::fromLocal8Bit(argv[++i]);
    else if (!corvane::bench::ParseTowerSize(arg, size)) {
      std::fprintf(stderr, "usage: corvane-view-bench-qt [SIZE] [--frames N] [--save FILE.png]\n");
      return 2;
    }
  }
  corvane::MemoryLog log;
  const corvane::Building building =
      corvane::ImportModel(corvane::SplitIntoLines(corvane::bench::TowerText(size)), log);

  QElapsedTimer timer;
  timer.start();
  auto* window = new corvane::qtui::ModelViewWindow(building);
  window->show();
  if (!QTest::qWaitForWindowExposed(window)) return 1;
  window->canvas()->repaint();
  const double open = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  if (!picture.isEmpty() && !window->SavePicture(picture)) return 1;

  std::vector<double> times;
  for (int f = 0; f < frames; ++f) {
    timer.restart();
    window->viewer().DragBy(view::Drag::kOrbit, 9, 2);
    window->canvas()->repaint();
    QApplication::processEvents();
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  QImage image(window->canvas()->size(), QImage::Format_RGB32);
  std::vector<double> qpainter;
  for (int f = 0; f < 3; ++f) qpainter.push_back(QPainterFrame(window->viewer(), image));

  std::printf("tower %dx%dx%d: %zu members, %zu shells; canvas %dx%d on %s\n", size.stories, size.bays_x,
              size.bays_y, building.members.size(), building.shells.size(), window->canvas()->width(),
              window->canvas()->height(), qPrintable(QGuiApplication::platformName()));
  std::printf("open to first picture on screen  %8.1f ms\n", open);
  std::printf("orbit frame on screen, median    %8.1f ms  (%.1f frames/s; slowest %.1f ms, %d frames)\n",
              Median(times), 1000 / Median(times), *std::max_element(times.begin(), times.end()), frames);
  std::printf("same frame with QPainter shapes  %8.1f ms  (%.1f frames/s)\n", Median(qpainter),
              1000 / Median(qpainter));
  delete window;
  return 0;
}
