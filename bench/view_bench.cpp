// Times the 3D view's core on a generated tower: the copy of the building
// the view window keeps, the scene and first fit, the first picture, and
// orbiting (a drag step, then the whole picture again) frame by frame, at
// a canvas of the size the window opens with. No toolkit and no display:
// what the core costs each window, which then only puts the pixels on the
// screen (bench/view_bench_qt.cpp measures that too).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/tower.h"
#include "reader/import.h"
#include "text/lines.h"
#include "text/log.h"
#include "view/viewer.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  corvane::bench::TowerSize size;
  size.stories = 120, size.bays_x = 40, size.bays_y = 40;
  int width = 1280, height = 800, frames = 40;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
    else if (arg == "--canvas" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
    else if (!corvane::bench::ParseTowerSize(arg, size)) {
      std::fprintf(stderr, "usage: corvane-view-bench [SIZE] [--frames N] [--canvas WxH]\n"
                           "  SIZE  stories x bays x bays, default 120x40x40\n");
      return 2;
    }
  }
  corvane::MemoryLog log;
  const corvane::Building imported =
      corvane::ImportModel(corvane::SplitIntoLines(corvane::bench::TowerText(size)), log);

  const auto t0 = Clock::now();
  auto building = std::make_unique<corvane::Building>(imported);
  const auto t1 = Clock::now();
  corvane::view::Viewer viewer(*building, width, height);
  const auto t2 = Clock::now();
  corvane::view::Image image(width, height);
  viewer.Paint(image.canvas());
  const auto t3 = Clock::now();

  std::vector<double> times;
  for (int f = 0; f < frames; ++f) {
    const auto a = Clock::now();
    viewer.DragBy(corvane::view::Drag::kOrbit, 9, 2);
    viewer.Paint(image.canvas());
    times.push_back(Ms(a, Clock::now()));
  }
  std::vector<double> picks;
  for (int f = 0; f < 10; ++f) {
    const auto a = Clock::now();
    (void)viewer.DescribeAt(width * (f + 1) / 12.0, height / 2.0);
    picks.push_back(Ms(a, Clock::now()));
  }
  const auto& s = viewer.scene();
  std::printf("tower %dx%dx%d: %zu vertices, %zu lines, %zu polygons, %zu markers; canvas %dx%d\n",
              size.stories, size.bays_x, size.bays_y, s.vertices.size(), s.segments.size(), s.polygons.size(),
              s.markers.size(), width, height);
  std::printf("copy of the building  %8.1f ms\n", Ms(t0, t1));
  std::printf("scene and fit         %8.1f ms\n", Ms(t1, t2));
  std::printf("first picture         %8.1f ms\n", Ms(t2, t3));
  std::printf("open (the three)      %8.1f ms\n", Ms(t0, t3));
  std::printf("orbit frame, median   %8.1f ms  (%.1f frames/s; slowest %.1f ms, %d frames)\n", Median(times),
              1000 / Median(times), *std::max_element(times.begin(), times.end()), frames);
  std::printf("pick, median          %8.1f ms\n", Median(picks));
  return 0;
}
