#include "reader/units.h"

#include <algorithm>
#include <string_view>

#include "reader/import.h"
#include "text/error.h"
#include "text/keywords.h"

namespace corvane {
namespace {

struct Unit {
  std::string_view name;
  Extended factor;
};

// One unit of the file in kN, and in m.
constexpr Unit kForces[] = {
    {"LB", 4.4482216152605e-3L}, {"KIP", 4.4482216152605L}, {"N", 1e-3L},
    {"KN", 1},                   {"KGF", 9.80665e-3L},      {"TONF", 9.80665L},
};
constexpr Unit kLengths[] = {
    {"IN", 0.0254L}, {"FT", 0.3048L}, {"MM", 1e-3L}, {"CM", 1e-2L}, {"M", 1},
};

std::string Capitals(std::string_view word) {
  std::string text(word);
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

template <size_t N>
Extended FactorOf(const Unit (&units)[N], const std::string& name) {
  for (const Unit& unit : units)
    if (unit.name == name) return unit.factor;
  throw errors::UnknownUnit(name);
}

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return line;
}

bool EndsSection(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '$';
}

void Scale(double& value, Extended factor) { value = StoreDouble(value * factor); }

}  // namespace

FileUnits ReadFileUnits(const Lines& lines) {
  FileUnits units;
  size_t i = 0;
  while (i < lines.size() && Trimmed(lines[i]) != "$ CONTROLS") ++i;
  for (++i; i < lines.size() && !EndsSection(lines[i]); ++i) {
    const KeywordLine words(lines[i]);
    if (words[0] != "UNITS" || words.Quoted(0)) continue;
    units.force = Capitals(words[1]);
    units.length = Capitals(words[2]);
    units.kilonewtons = FactorOf(kForces, units.force);
    units.metres = FactorOf(kLengths, units.length);
    break;
  }
  return units;
}

void ConvertToKilonewtonMetre(Model& m, const FileUnits& units) {
  const Extended length = units.metres, force = units.kilonewtons;
  const Extended area = length * length;
  const Extended modulus = force / area;     // force per area; also an area load
  const Extended lineLoad = force / length;  // force per length
  const Extended density = force / (area * area);  // (force s^2 / length) per length^3
  // Counts of sections that were absent can be -1; a count never runs past
  // its table.
  auto last = [](std::int32_t count, std::int32_t tableLength) {
    return std::min(count, tableLength - 1);
  };

  for (std::int32_t k = 0; k <= last(m.NSTORY, m.StoryTab.Length()); ++k) {
    Scale(m.StoryTab[k].height, length);
    Scale(m.StoryTab[k].elev, length);
  }
  Scale(m.BaseElev, length);
  for (std::int32_t k = 1; k <= last(m.NMAT, m.MatTab.Length()); ++k) {
    Scale(m.MatTab[k].ex, modulus);
    Scale(m.MatTab[k].dens, density);
  }
  for (std::int32_t k = 1; k <= last(m.NFrameSec, m.FrameSecTab.Length()); ++k) {
    tframesec& s = m.FrameSecTab[k];
    for (double* v : {&s.b, &s.d, &s.tw, &s.tf}) Scale(*v, length);
  }
  for (std::int32_t k = 1; k <= last(m.NNode, m.NodeTab.Length()); ++k) {
    Scale(m.NodeTab[k].x, length);
    Scale(m.NodeTab[k].y, length);
  }
  for (std::int32_t k = 1; k <= last(m.NJoint, m.JointTab.Length()); ++k) {
    tjoint& j = m.JointTab[k];
    for (double* v : {&j.x, &j.y, &j.z}) Scale(*v, length);
  }
  for (std::int32_t k = 1; k <= last(m.NFix, m.FixTab.Length()); ++k) {
    TFIX& f = m.FixTab[k];
    for (double* v : {&f.x, &f.y, &f.z}) Scale(*v, length);
  }
  for (std::int32_t k = 1; k <= last(m.Nline, m.LineTab.Length()); ++k) {
    tline& l = m.LineTab[k];
    for (double* v : {&l.x1, &l.x2, &l.y1, &l.y2}) Scale(*v, length);
  }
  for (std::int32_t k = 1; k <= last(m.NArea, m.AreaTab.Length()); ++k) {
    for (tcorner& c : m.AreaTab[k].corner)
      for (double* v : {&c.x, &c.y, &c.z}) Scale(*v, length);
  }
  for (std::int32_t k = 1; k <= last(m.NWsec, m.WallSecTab.Length()); ++k) {
    Scale(m.WallSecTab[k].thickness, length);
  }
  for (std::int32_t k = 1; k <= last(m.NFrame, m.FrameTab.Length()); ++k) {
    tframe& f = m.FrameTab[k];
    for (double* v : {&f.b, &f.d, &f.tw, &f.tf, &f.xI, &f.yI, &f.xJ, &f.yJ, &f.zI, &f.zJ,
                      &f.orientX, &f.orientY, &f.orientZ})
      Scale(*v, length);
    Scale(f.dead, lineLoad);
    Scale(f.live, lineLoad);
    // A member whose ends coincide never had an orientation point.
    if (f.xI != f.xJ || f.yI != f.yJ || f.zI != f.zJ) CalcFrameKeypoint(f);
  }
  for (std::int32_t k = 1; k <= last(m.NShell, m.ShellTab.Length()); ++k) {
    twall& s = m.ShellTab[k];
    Scale(s.thickness, length);
    for (tcorner& c : s.corner)
      for (double* v : {&c.x, &c.y, &c.z}) Scale(*v, length);
    Scale(s.dead, modulus);
    Scale(s.live, modulus);
  }
}

}  // namespace corvane
