// The reader finds names, joints and loads through indexes. Here a generated
// tower that holds every awkward case (names defined twice, plan points that
// coincide after rounding, names that match nothing, repeated assigns and
// loads) is read once by the import and once with every such lookup done the
// plain way: the whole list scanned in index order, every match applied, so
// that the last one decides and every joint at a position is connected.
// Both must give the same building and the same stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/tower.h"
#include "tests/test_support.h"
#include "text/numbers.h"
#include "text/tokenizer.h"
#include "writer/export.h"

namespace corvane::testing {
namespace {

// The sections whose result depends on a lookup, read again from the lines
// with scans. The stories, materials, sections, points and shell properties
// are taken from the import; the joints are made again from them.
class ScanningReader {
 public:
  ScanningReader(const Lines& lines, const Building& imported) : lines_(lines) {
    m_.stories = imported.stories;
    m_.materials = imported.materials;
    m_.frameSections = imported.frameSections;
    m_.points = imported.points;
    m_.shellProperties = imported.shellProperties;
  }

  Building Run() {
    SectionMaterials();
    Joints();
    Restraints();
    LineConnectivities();
    AreaConnectivities();
    LineAssigns();
    Loads("$ LINE OBJECT LOADS", m_.members);
    AreaAssigns();
    Loads("$ AREA OBJECT LOADS", m_.shells);
    return std::move(m_);
  }

 private:
  // What the plan's line and area objects give their members and shells;
  // the building keeps none of it.
  struct Line {
    std::string name;
    MemberKind kind = MemberKind::kOther;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  };
  struct Area {
    std::string name, kind;
    std::int32_t pointCount = 0;
    Point3 corner[4];
  };

  std::int32_t Find(std::string_view header) {
    scan_.FindSection(lines_, header);
    return scan_.SecEnd - scan_.SecHead;
  }
  void Split(std::int32_t i) { scan_.SplitLine(lines_[static_cast<size_t>(scan_.SecHead + i)]); }
  void SplitClean(std::int32_t i) {
    scan_.EmptyWords(40);
    Split(i);
  }
  const std::string& Word(int k) const { return scan_.Word(k); }

  std::int32_t Stories() const { return static_cast<std::int32_t>(m_.stories.size()) - 1; }
  std::int32_t JointCount() const { return static_cast<std::int32_t>(m_.joints.size()); }
  bool AtJoint(std::int32_t e, const Point3& p) const {
    const Joint& j = m_.joints[static_cast<size_t>(e)];
    return j.x == p.x && j.y == p.y && j.z == p.z;
  }
  double Elevation(std::int32_t story) const { return m_.stories[static_cast<size_t>(story)].elevation; }

  void SectionMaterials() {
    for (FrameSection& section : m_.frameSections) {
      section.material = kNone;
      for (size_t g = 0; g < m_.materials.size(); ++g)
        if (m_.materials[g].name == section.materialName) section.material = static_cast<std::int32_t>(g);
    }
  }

  void Joints() {
    for (std::int32_t s = 0; s <= Stories(); ++s)
      for (const PlanPoint& point : m_.points) m_.joints.push_back({point.x, point.y, Elevation(s), false});
  }

  void Restraints() {
    const std::int32_t L = Find("$ POINT ASSIGNS") - 1;
    static const std::string kFreedoms[] = {"UX", "UY", "UZ", "RX", "RY", "RZ"};
    for (std::int32_t i = 1; i <= L; ++i) {
      Split(i);
      if (Word(4) != "RESTRAINT") continue;
      Support& r = m_.supports.emplace_back();
      r.pointName = Word(2);
      const std::string story = Word(3);
      for (int k = 1; k <= 30; ++k)
        for (size_t f = 0; f < 6; ++f)
          if (Word(k) == kFreedoms[f]) r.restrained[f] = true;
      Point3 at;
      for (std::int32_t s = 0; s <= Stories(); ++s)
        if (m_.stories[static_cast<size_t>(s)].name == story) at.z = Elevation(s);
      for (const PlanPoint& point : m_.points) {
        if (point.name != r.pointName) continue;
        at.x = point.x;
        at.y = point.y;
      }
      for (std::int32_t e = 0; e < JointCount(); ++e)
        if (AtJoint(e, at)) r.joint = e;
    }
  }

  void LineConnectivities() {
    m_.lineObjects = Find("$ LINE CONNECTIVITIES") - 1;
    static const std::string kKinds[] = {"COLUMN", "BEAM", "BRACE", "LINE"};
    for (std::int32_t l = 1; l <= m_.lineObjects; ++l) {
      Split(l);
      Line& line = lineTab_.emplace_back();
      line.name = Word(2);
      for (const PlanPoint& point : m_.points) {
        if (point.name == Word(4)) {
          line.x1 = point.x;
          line.y1 = point.y;
        }
        if (point.name == Word(5)) {
          line.x2 = point.x;
          line.y2 = point.y;
        }
      }
      for (int k = 0; k < 4; ++k)
        if (Word(3) == kKinds[k]) line.kind = static_cast<MemberKind>(k + 1);
    }
  }

  void AreaConnectivities() {
    m_.areaObjects = Find("$ AREA CONNECTIVITIES") - 1;
    for (std::int32_t i = 1; i <= m_.areaObjects; ++i) {
      Split(i);
      Area& area = areaTab_.emplace_back();
      area.name = Word(2);
      area.kind = Word(3);
      area.pointCount = ReadWholeNumber(Word(4));
      for (int k = 1; k <= std::min(area.pointCount, 4); ++k) {
        for (const PlanPoint& point : m_.points) {
          if (point.name != Word(4 + k)) continue;
          area.corner[k - 1].x = point.x;
          area.corner[k - 1].y = point.y;
        }
      }
    }
  }

  void LineAssigns() {
    const std::int32_t L = Find("$ LINE ASSIGNS") - 1;
    for (std::int32_t i = 1; i <= L; ++i) {
      SplitClean(i);
      if (Word(4) != "SECTION") continue;
      Member& f = m_.members.emplace_back();
      f.name = Word(2);
      for (std::int32_t e = 1; e <= Stories(); ++e)
        if (m_.stories[static_cast<size_t>(e)].name == Word(3)) f.story = e;
      for (const Line& line : lineTab_) {
        if (line.name != Word(2)) continue;
        f.endI.x = line.x1;
        f.endI.y = line.y1;
        f.endJ.x = line.x2;
        f.endJ.y = line.y2;
        f.kind = line.kind;
        if (line.kind == MemberKind::kColumn || line.kind == MemberKind::kBrace) {
          f.endI.z = Elevation(f.story);
          if (f.story >= 1) f.endJ.z = Elevation(f.story - 1);
        } else if (line.kind == MemberKind::kBeam || line.kind == MemberKind::kLine) {
          f.endI.z = Elevation(f.story);
          f.endJ.z = f.endI.z;
        }
      }
      for (std::int32_t e = 0; e < JointCount(); ++e) {
        if (AtJoint(e, f.endI)) {
          f.jointI = e;
          m_.joints[static_cast<size_t>(e)].connected = true;
        }
        if (AtJoint(e, f.endJ)) {
          f.jointJ = e;
          m_.joints[static_cast<size_t>(e)].connected = true;
        }
      }
      if (Word(6) == "ANG") f.angle = ReadReal(Word(7));
      for (size_t e = 0; e < m_.frameSections.size(); ++e) {
        const FrameSection& section = m_.frameSections[e];
        if (section.name != Word(5)) continue;
        f.section = static_cast<std::int32_t>(e);
        // A section whose dimensions the legacy stream does not write (a
        // catalogue name, an angle) gives its members no material.
        if (!HasSectionData(section.shape)) continue;
        for (size_t g = 0; g < m_.materials.size(); ++g)
          if (m_.materials[g].name == section.materialName) f.material = static_cast<std::int32_t>(g);
      }
      for (int w = 1; w <= 40; ++w) {
        if (Word(w) == "TI" || Word(w) == "M2I" || Word(w) == "M3I") f.releasedI = true;
        if (Word(w) == "M3J" || Word(w) == "M2J" || Word(w) == "TJ") f.releasedJ = true;
      }
    }
  }

  void AreaAssigns() {
    const std::int32_t L = Find("$ AREA ASSIGNS") - 1;
    for (std::int32_t i = 1; i <= L; ++i) {
      SplitClean(i);
      if (Word(4) != "SECTION") continue;
      Shell& s = m_.shells.emplace_back();
      s.name = Word(2);
      for (std::int32_t e = 1; e <= Stories(); ++e)
        if (m_.stories[static_cast<size_t>(e)].name == Word(3)) s.story = e;
      Point3 corner[4];
      for (const Area& area : areaTab_) {
        if (area.name != Word(2)) continue;
        if (area.kind == "FLOOR" || area.kind == "RAMP") s.kind = ShellKind::kFloor;
        if (area.kind == "PANEL" || area.kind == "WALL") s.kind = ShellKind::kWall;
        s.pointCount = area.pointCount;
        for (int c = 0; c < std::min(area.pointCount, 4); ++c) corner[c] = area.corner[c];
      }
      const double level = Elevation(s.story);
      if (s.kind == ShellKind::kFloor) {
        for (int c = 0; c < std::min(s.pointCount, 4); ++c) corner[c].z = level;
      } else if (s.kind == ShellKind::kWall) {
        if (s.story >= 1) {
          corner[0].z = Elevation(s.story - 1);
          corner[1].z = corner[0].z;
        }
        corner[2].z = level;
        corner[3].z = level;
      }
      const bool fourNamed = s.pointCount == 4 && (s.kind == ShellKind::kWall || s.kind == ShellKind::kFloor);
      for (std::int32_t e = 0; e < JointCount(); ++e) {
        for (int c = 0; c < 4; ++c) {
          if (!AtJoint(e, corner[c])) continue;
          s.joints[static_cast<size_t>(c)] = e;
          if (fourNamed || (s.pointCount == 3 && c < 3)) m_.joints[static_cast<size_t>(e)].connected = true;
        }
      }
      for (size_t e = 0; e < m_.shellProperties.size(); ++e) {
        const ShellProperty& property = m_.shellProperties[e];
        if (property.name != Word(5)) continue;
        s.property = static_cast<std::int32_t>(e);
        for (size_t g = 0; g < m_.materials.size(); ++g)
          if (m_.materials[g].name == property.materialName) s.material = static_cast<std::int32_t>(g);
      }
    }
  }

  template <class Element>
  void Loads(std::string_view header, std::vector<Element>& elements) {
    const std::int32_t L = Find(header) - 1;
    for (std::int32_t i = 1; i <= L; ++i) {
      SplitClean(i);
      for (Element& r : elements) {
        if (Word(2) != r.name || Word(3) != m_.stories[static_cast<size_t>(r.story)].name ||
            Word(5) != "UNIFF")
          continue;
        if (Word(9) == "DEAD") r.deadLoad = ReadReal(Word(11));
        if (Word(9) == "LIVE") r.liveLoad = ReadReal(Word(11));
      }
    }
  }

  const Lines& lines_;
  Scanner scan_;
  Building m_;
  std::vector<Line> lineTab_;
  std::vector<Area> areaTab_;
};

// Records as text, one line each, the Doubles exact, for readable diffs.
std::string Exact(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", v);
  return text;
}

std::string Exact(const Point3& p) { return Exact(p.x) + " " + Exact(p.y) + " " + Exact(p.z); }

std::vector<std::string> Rows(const Building& m) {
  std::vector<std::string> rows;
  auto add = [&](std::string row) { rows.push_back(std::move(row)); };
  add("line objects " + std::to_string(m.lineObjects) + " area objects " + std::to_string(m.areaObjects));
  for (size_t k = 0; k < m.frameSections.size(); ++k)
    add("section " + std::to_string(k) + " " + m.frameSections[k].name + " material " +
        std::to_string(m.frameSections[k].material));
  for (size_t e = 0; e < m.joints.size(); ++e) {
    const Joint& j = m.joints[e];
    add("joint " + std::to_string(e) + " at " + Exact(j.x) + " " + Exact(j.y) + " " + Exact(j.z) +
        (j.connected ? " connected" : ""));
  }
  for (size_t k = 0; k < m.supports.size(); ++k) {
    const Support& r = m.supports[k];
    std::string flags;
    for (const bool f : r.restrained) flags += f ? '1' : '0';
    add("support " + std::to_string(k) + " " + r.pointName + " joint " + std::to_string(r.joint) + " flags " +
        flags);
  }
  for (size_t k = 0; k < m.members.size(); ++k) {
    const Member& f = m.members[k];
    add("member " + std::to_string(k) + " " + f.name + " story " + std::to_string(f.story) + " section " +
        std::to_string(f.section) + " material " + std::to_string(f.material) + " kind " +
        std::to_string(static_cast<int>(f.kind)) + " ends " + Exact(f.endI) + " " + Exact(f.endJ) +
        " joints " + std::to_string(f.jointI) + " " + std::to_string(f.jointJ) + " angle " + Exact(f.angle) +
        " releases " + std::to_string(f.releasedI) + std::to_string(f.releasedJ) + " loads " +
        Exact(f.deadLoad) + " " + Exact(f.liveLoad));
  }
  for (size_t k = 0; k < m.shells.size(); ++k) {
    const Shell& s = m.shells[k];
    add("shell " + std::to_string(k) + " " + s.name + " kind " + std::to_string(static_cast<int>(s.kind)) +
        " story " + std::to_string(s.story) + " property " + std::to_string(s.property) + " material " +
        std::to_string(s.material) + " points " + std::to_string(s.pointCount) + " joints " +
        std::to_string(s.joints[0]) + " " + std::to_string(s.joints[1]) + " " + std::to_string(s.joints[2]) +
        " " + std::to_string(s.joints[3]) + " loads " + Exact(s.deadLoad) + " " + Exact(s.liveLoad));
  }
  return rows;
}

// Reports the first record that differs, rather than both whole buildings.
void ExpectSameRows(const Building& indexed, const Building& scanned) {
  const std::vector<std::string> a = Rows(indexed), b = Rows(scanned);
  const size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  while (i < n && a[i] == b[i]) ++i;
  if (i == n && a.size() == b.size()) return;
  ADD_FAILURE() << "the buildings differ first at row " << i << " of " << a.size() << " / " << b.size()
                << "\n  indexed: " << (i < a.size() ? a[i] : "(none)")
                << "\n  scanned: " << (i < b.size() ? b[i] : "(none)");
}

// The joint of plan point `name` (its last definition) on story level `s`,
// by the numbering rule.
std::int32_t JointOf(const Building& m, std::string_view name, std::int32_t s) {
  std::int32_t point = 0;
  for (size_t n = 0; n < m.points.size(); ++n)
    if (m.points[n].name == name) point = static_cast<std::int32_t>(n);
  return s * static_cast<std::int32_t>(m.points.size()) + point;
}

class ScaleReference : public ::testing::Test {
 protected:
  void Read(const bench::TowerSize& size) {
    const std::string text = bench::TowerText(size);
    ASSERT_EQ(indexed.Import(text), "");
    const Lines lines = SplitIntoLines(text);
    scanned = ScanningReader(lines, indexed.model()).Run();
  }
  std::string ScannedStream() {
    MemoryLog log;
    return Joined(BuildStream(scanned, log));
  }
  Session indexed;
  Building scanned;
};

TEST_F(ScaleReference, IndexedLookupsGiveTheBuildingAndStreamOfWholeListScans) {
  bench::TowerSize size;
  size.stories = 12;
  size.bays_x = 12;
  size.bays_y = 10;
  size.quirks = true;
  Read(size);
  const Building& m = indexed.model();

  // The model holds the cases the indexes must get right.
  ASSERT_GT(m.members.size(), 4000u);
  ASSERT_GT(m.shells.size(), 1000u);
  // X1 rounds onto the third grid point: a position there finds X1's joint,
  // the later one, and marks the grid point's joint as well.
  const std::int32_t story5 = 5;
  const std::int32_t grid = JointOf(m, "3", story5), x1 = JointOf(m, "X1", story5);
  EXPECT_GT(x1, grid);
  EXPECT_TRUE(m.joints.at(static_cast<size_t>(grid)).connected);
  EXPECT_TRUE(m.joints.at(static_cast<size_t>(x1)).connected);
  bool endAtX1 = false;
  for (const Member& f : m.members) endAtX1 = endAtX1 || f.jointI == x1 || f.jointJ == x1;
  EXPECT_TRUE(endAtX1);
  // Stories 2 and 3 are both named TWIN, so the assigns of both land on story
  // 3: four members named B1 there (the line is defined twice), and a load on
  // TWIN reaches all four, the later load line deciding.
  int twinLive = 0;
  for (const Member& f : m.members)
    if (f.name == "B1" && f.liveLoad == 3.75) ++twinLive;
  EXPECT_EQ(twinLive, 4);

  ExpectSameRows(m, scanned);
  const std::string stream = indexed.Stream();
  EXPECT_TRUE(stream == ScannedStream()) << "the streams differ";
}

TEST_F(ScaleReference, PlainTowerWithoutQuirks) {
  bench::TowerSize size;
  size.stories = 6;
  size.bays_x = 7;
  size.bays_y = 5;
  Read(size);
  ExpectSameRows(indexed.model(), scanned);
  EXPECT_TRUE(indexed.Stream() == ScannedStream()) << "the streams differ";
}

}  // namespace
}  // namespace corvane::testing
