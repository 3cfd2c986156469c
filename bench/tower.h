#pragma once
// Parametric tower models in the e2k form the reader reads (version 9
// layout, kN and m): a rectangular grid of plan points, a column on every
// point and a beam along every grid segment on every story, a floor panel in
// every bay, core walls around the middle bays, braces in the outer bays,
// supports at the base, diaphragm assigns and uniform loads on beams and
// floors. Every frame section shape is used.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::bench {

struct TowerSize {
  int stories = 10;
  int bays_x = 10;   // grid lines in x: bays_x + 1
  int bays_y = 10;
  double bay_x = 6;  // m
  double bay_y = 5;
  double story_height = 3.5;  // m; the lowest story is 1 m taller
  bool walls = true;
  bool floors = true;
  bool braces = true;
  bool supports = true;
  bool diaphragms = true;
  bool loads = true;
  // Adds the awkward cases a lookup must get right: names defined twice
  // (stories, materials, sections, points, lines, areas, properties), plan
  // points that coincide after rounding, names that match nothing, lines
  // the sections skip, three- and five-point areas, areas of other kinds,
  // repeated assigns and loads. For the tests; a real model has none.
  bool quirks = false;
};

// What the model holds, counted as the generator writes it.
struct TowerCounts {
  std::int64_t points = 0;           // plan points
  std::int64_t joints = 0;           // plan points x (stories + 1)
  std::int64_t line_objects = 0;     // line connectivities
  std::int64_t area_objects = 0;     // area connectivities
  std::int64_t members = 0;          // line assigns with a section
  std::int64_t shells = 0;           // area assigns with a section
  std::int64_t text_lines = 0;       // lines of the file
};

// Writes the model; returns what it holds.
TowerCounts WriteTower(std::ostream& out, const TowerSize& size);

// The model as one text.
std::string TowerText(const TowerSize& size);

// Reads a size such as "60x40x40" (stories x bays in x x bays in y) or
// "60x40" (square plan) into the size; false for anything else.
bool ParseTowerSize(std::string_view text, TowerSize& size);

}  // namespace corvane::bench
