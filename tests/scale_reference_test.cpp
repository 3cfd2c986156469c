// The reader finds names, joints and loads through indexes. Here a generated
// tower that holds every awkward case (names defined twice, plan points that
// coincide after rounding, names that match nothing, repeated assigns and
// loads) is read once by the import and once with every such lookup done the
// plain way: the whole table scanned in index order, every match applied, so
// that the last one decides and every joint at a position is marked as used.
// Both must give the same tables and the same stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/tower.h"
#include "reader/import.h"
#include "tests/test_support.h"
#include "text/numbers.h"

namespace corvane::testing {
namespace {

// The sections whose result depends on a lookup, read again with scans.
class ScanningReader {
 public:
  explicit ScanningReader(Converter& cv) : cv_(cv), m_(cv.model), scan_(cv.scan) {}

  void Run() {
    for (std::int32_t e = 1; e <= m_.NJoint; ++e) m_.JointTab[e].used = 0;
    Restraints();
    LineConnectivities();
    AreaConnectivities();
    LineAssigns();
    Loads("$ LINE OBJECT LOADS", m_.FrameTab, m_.NFrame);
    AreaAssigns();
    Loads("$ AREA OBJECT LOADS", m_.ShellTab, m_.NShell);
  }

 private:
  std::int32_t Find(std::string_view header) {
    scan_.FindSection(cv_.InList, header);
    return scan_.SecEnd - scan_.SecHead;
  }
  void Split(std::int32_t i) { scan_.SplitLine(cv_.InList[static_cast<size_t>(scan_.SecHead + i)]); }
  void SplitClean(std::int32_t i) {
    scan_.EmptyWords(40);
    Split(i);
  }
  const std::string& Word(int k) const { return scan_.Word(k); }

  bool AtJoint(std::int32_t e, double x, double y, double z) const {
    const tjoint& j = m_.JointTab[e];
    return j.x == x && j.y == y && j.z == z;
  }

  void Restraints() {
    const std::int32_t L = Find("$ POINT ASSIGNS") - 1;
    m_.FixTab.SetLength(static_cast<long long>(L) + 1);
    m_.NFix = 0;
    static const std::string kFreedoms[] = {"UX", "UY", "UZ", "RX", "RY", "RZ"};
    for (std::int32_t i = 1; i <= L; ++i) {
      Split(i);
      if (Word(4) != "RESTRAINT") continue;
      TFIX& r = m_.FixTab[++m_.NFix];
      r.name = Word(2);
      const std::string story = Word(3);
      std::int32_t* flags[] = {&r.ux, &r.uy, &r.uz, &r.rx, &r.ry, &r.rz};
      for (int k = 1; k <= 30; ++k)
        for (int f = 0; f < 6; ++f)
          if (Word(k) == kFreedoms[f]) *flags[f] = 1;
      for (std::int32_t s = 0; s <= m_.NSTORY; ++s)
        if (m_.StoryTab[s].name == story) r.z = m_.StoryTab[s].elev;
      for (std::int32_t n = 1; n <= m_.NNode; ++n) {
        if (m_.NodeTab[n].name != r.name) continue;
        r.x = m_.NodeTab[n].x;
        r.y = m_.NodeTab[n].y;
      }
      for (std::int32_t e = 1; e <= m_.NJoint; ++e)
        if (AtJoint(e, r.x, r.y, r.z)) r.joint = e;
    }
  }

  void LineConnectivities() {
    m_.Nline = Find("$ LINE CONNECTIVITIES") - 1;
    m_.LineTab.SetLength(static_cast<long long>(m_.Nline) + 1);
    static const std::string kKinds[] = {"COLUMN", "BEAM", "BRACE", "LINE"};
    for (std::int32_t l = 1; l <= m_.Nline; ++l) {
      Split(l);
      tline& line = m_.LineTab[l];
      line.name = Word(2);
      for (std::int32_t n = 1; n <= m_.NNode; ++n) {
        const tnode& node = m_.NodeTab[n];
        if (node.name == Word(4)) {
          line.x1 = node.x;
          line.y1 = node.y;
          line.point1 = node.name;
        }
        if (node.name == Word(5)) {
          line.x2 = node.x;
          line.y2 = node.y;
          line.point2 = node.name;
        }
      }
      for (int k = 0; k < 4; ++k)
        if (Word(3) == kKinds[k]) line.lineKind = k + 1;
    }
  }

  void AreaConnectivities() {
    m_.NArea = Find("$ AREA CONNECTIVITIES") - 1;
    m_.AreaTab.SetLength(static_cast<long long>(m_.NArea) + 1);
    for (std::int32_t i = 1; i <= m_.NArea; ++i) {
      Split(i);
      tarea& area = m_.AreaTab[i];
      area.name = Word(2);
      area.kind = Word(3);
      area.pointCount = ReadWholeNumber(Word(4));
      for (int k = 1; k <= std::min(area.pointCount, 4); ++k) {
        for (std::int32_t n = 1; n <= m_.NNode; ++n) {
          if (m_.NodeTab[n].name != Word(4 + k)) continue;
          area.corner[k].x = m_.NodeTab[n].x;
          area.corner[k].y = m_.NodeTab[n].y;
        }
      }
    }
  }

  void LineAssigns() {
    const std::int32_t L = Find("$ LINE ASSIGNS") - 1;
    m_.FrameTab.SetLength(static_cast<long long>(L) + 1);
    std::int32_t count = 0;
    for (std::int32_t i = 1; i <= L; ++i) {
      SplitClean(i);
      if (Word(4) != "SECTION") continue;
      tframe& f = m_.FrameTab[++count];
      f.name = Word(2);
      for (std::int32_t e = 1; e <= m_.NSTORY; ++e)
        if (m_.StoryTab[e].name == Word(3)) f.story = e;
      for (std::int32_t e = 1; e <= m_.Nline; ++e) {
        const tline& line = m_.LineTab[e];
        if (line.name != Word(2)) continue;
        f.xI = line.x1;
        f.yI = line.y1;
        f.xJ = line.x2;
        f.yJ = line.y2;
        f.lineKind = line.lineKind;
        if (line.lineKind == kColumn || line.lineKind == kBrace) {
          f.zI = m_.StoryTab[f.story].elev;
          if (f.story >= 1) f.zJ = m_.StoryTab[f.story - 1].elev;
        } else if (line.lineKind == kBeam || line.lineKind == kLine) {
          f.zI = m_.StoryTab[f.story].elev;
          f.zJ = f.zI;
        }
      }
      for (std::int32_t e = 1; e <= m_.NJoint; ++e) {
        if (AtJoint(e, f.xI, f.yI, f.zI)) {
          f.jointI = e;
          m_.JointTab[e].used = 1;
        }
        if (AtJoint(e, f.xJ, f.yJ, f.zJ)) {
          f.jointJ = e;
          m_.JointTab[e].used = 1;
        }
      }
      if (Word(6) == "ANG") {
        f.ang = ReadReal(Word(7));
        CalcFrameKeypoint(f);
      } else if (f.xI != f.xJ || f.yI != f.yJ || f.zI != f.zJ) {
        CalcFrameKeypoint(f);
      }
      for (std::int32_t e = 1; e <= m_.NFrameSec; ++e) {
        const tframesec& section = m_.FrameSecTab[e];
        if (section.name != Word(5)) continue;
        f.section = e;
        f.shape = section.shape;
        f.secName = section.name;
        f.b = section.b;
        f.d = section.d;
        f.tw = section.tw;
        f.tf = section.tf;
        f.matName = section.matName;
        for (std::int32_t g = 1; g <= m_.NMAT; ++g)
          if (m_.MatTab[g].name == f.matName) f.mat = g;
      }
      for (int w = 1; w <= 40; ++w) {
        if (Word(w) == "TI" || Word(w) == "M2I" || Word(w) == "M3I") f.releaseI = 1;
        if (Word(w) == "M3J" || Word(w) == "M2J" || Word(w) == "TJ") f.releaseJ = 1;
      }
    }
    m_.NFrame = count;
  }

  void AreaAssigns() {
    const std::int32_t L = Find("$ AREA ASSIGNS") - 1;
    m_.ShellTab.SetLength(static_cast<long long>(L) + 1);
    m_.NShell = 0;
    for (std::int32_t i = 1; i <= L; ++i) {
      SplitClean(i);
      if (Word(4) != "SECTION") continue;
      twall& s = m_.ShellTab[++m_.NShell];
      s.name = Word(2);
      for (std::int32_t e = 1; e <= m_.NSTORY; ++e)
        if (m_.StoryTab[e].name == Word(3)) s.story = e;
      for (std::int32_t e = 1; e <= m_.NArea; ++e) {
        const tarea& area = m_.AreaTab[e];
        if (area.name != Word(2)) continue;
        if (area.kind == "FLOOR" || area.kind == "RAMP") s.shellKind = kFloor;
        if (area.kind == "PANEL" || area.kind == "WALL") s.shellKind = kWall;
        s.pointCount = area.pointCount;
        for (int c = 1; c <= std::min(area.pointCount, 4); ++c) s.corner[c] = area.corner[c];
      }
      const double level = m_.StoryTab[s.story].elev;
      if (s.shellKind == kFloor) {
        for (int c = 1; c <= std::min(s.pointCount, 4); ++c) s.corner[c].z = level;
      } else if (s.shellKind == kWall) {
        if (s.story >= 1) {
          s.corner[1].z = m_.StoryTab[s.story - 1].elev;
          s.corner[2].z = s.corner[1].z;
        }
        s.corner[3].z = level;
        s.corner[4].z = level;
      }
      const bool fourNamed = s.pointCount == 4 && (s.shellKind == kWall || s.shellKind == kFloor);
      for (std::int32_t e = 1; e <= m_.NJoint; ++e) {
        for (int c = 1; c <= 4; ++c) {
          if (!AtJoint(e, s.corner[c].x, s.corner[c].y, s.corner[c].z)) continue;
          s.joint[c] = e;
          if (fourNamed || (s.pointCount == 3 && c <= 3)) m_.JointTab[e].used = 1;
        }
      }
      for (std::int32_t e = 1; e <= m_.NWsec; ++e) {
        const twallsec& property = m_.WallSecTab[e];
        if (property.name != Word(5)) continue;
        s.section = e;
        s.thickness = property.thickness;
        s.matName = property.matName;
        for (std::int32_t g = 1; g <= m_.NMAT; ++g)
          if (m_.MatTab[g].name == s.matName) s.mat = g;
      }
    }
  }

  template <class Record>
  void Loads(std::string_view header, Table<Record>& table, std::int32_t count) {
    const std::int32_t L = Find(header) - 1;
    for (std::int32_t i = 1; i <= L; ++i) {
      SplitClean(i);
      for (std::int32_t k = 1; k <= count; ++k) {
        Record& r = table[k];
        if (Word(2) != r.name || Word(3) != m_.StoryTab[r.story].name || Word(5) != "UNIFF") continue;
        if (Word(9) == "DEAD") r.dead = ReadReal(Word(11));
        if (Word(9) == "LIVE") r.live = ReadReal(Word(11));
      }
    }
  }

  Converter& cv_;
  Model& m_;
  Scanner& scan_;
};

// Records as text, one line each, the Doubles exact, for readable diffs.
std::string Exact(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", v);
  return text;
}

std::vector<std::string> Rows(const Model& m) {
  std::vector<std::string> rows;
  auto add = [&](std::string row) { rows.push_back(std::move(row)); };
  for (std::int32_t e = 1; e <= m.NJoint; ++e) {
    if (m.JointTab[e].used) add("used joint " + std::to_string(e));
  }
  for (std::int32_t k = 1; k <= m.NFix; ++k) {
    const TFIX& r = m.FixTab[k];
    add("fix " + std::to_string(k) + " " + r.name + " joint " + std::to_string(r.joint) + " at " +
        Exact(r.x) + " " + Exact(r.y) + " " + Exact(r.z) + " flags " + std::to_string(r.ux) +
        std::to_string(r.uy) + std::to_string(r.uz) + std::to_string(r.rx) + std::to_string(r.ry) +
        std::to_string(r.rz));
  }
  for (std::int32_t k = 1; k <= m.Nline; ++k) {
    const tline& l = m.LineTab[k];
    add("line " + std::to_string(k) + " " + l.name + " kind " + std::to_string(l.lineKind) + " " +
        l.point1 + " " + Exact(l.x1) + " " + Exact(l.y1) + " " + l.point2 + " " + Exact(l.x2) + " " +
        Exact(l.y2));
  }
  auto corners = [](const tcorner* c) {
    std::string text;
    for (int i = 1; i <= 4; ++i) text += " (" + Exact(c[i].x) + " " + Exact(c[i].y) + " " + Exact(c[i].z) + ")";
    return text;
  };
  for (std::int32_t k = 1; k <= m.NArea; ++k) {
    const tarea& a = m.AreaTab[k];
    add("area " + std::to_string(k) + " " + a.name + " " + a.kind + " " +
        std::to_string(a.pointCount) + corners(a.corner));
  }
  for (std::int32_t k = 1; k <= m.NFrame; ++k) {
    const tframe& f = m.FrameTab[k];
    add("member " + std::to_string(k) + " " + f.name + " story " + std::to_string(f.story) +
        " section " + std::to_string(f.section) + " " + f.secName + " shape " +
        std::to_string(f.shape) + " mat " + std::to_string(f.mat) + " " + f.matName + " kind " +
        std::to_string(f.lineKind) + " dims " + Exact(f.b) + " " + Exact(f.d) + " " + Exact(f.tw) +
        " " + Exact(f.tf) + " ends " + Exact(f.xI) + " " + Exact(f.yI) + " " + Exact(f.zI) + " " +
        Exact(f.xJ) + " " + Exact(f.yJ) + " " + Exact(f.zJ) + " joints " +
        std::to_string(f.jointI) + " " + std::to_string(f.jointJ) + " orient " +
        Exact(f.orientX) + " " + Exact(f.orientY) + " " + Exact(f.orientZ) + " ang " +
        Exact(f.ang) + " releases " + std::to_string(f.releaseI) + std::to_string(f.releaseJ) +
        " loads " + Exact(f.dead) + " " + Exact(f.live));
  }
  for (std::int32_t k = 1; k <= m.NShell; ++k) {
    const twall& s = m.ShellTab[k];
    add("shell " + std::to_string(k) + " " + s.name + " kind " + std::to_string(s.shellKind) +
        " story " + std::to_string(s.story) + " section " + std::to_string(s.section) + " mat " +
        std::to_string(s.mat) + " " + s.matName + " thickness " + Exact(s.thickness) + " points " +
        std::to_string(s.pointCount) + corners(s.corner) + " joints " +
        std::to_string(s.joint[1]) + " " + std::to_string(s.joint[2]) + " " +
        std::to_string(s.joint[3]) + " " + std::to_string(s.joint[4]) + " loads " +
        Exact(s.dead) + " " + Exact(s.live));
  }
  return rows;
}

// Reports the first record that differs, rather than both whole tables.
void ExpectSameRows(const Model& indexed, const Model& scanned) {
  const std::vector<std::string> a = Rows(indexed), b = Rows(scanned);
  const size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  while (i < n && a[i] == b[i]) ++i;
  if (i == n && a.size() == b.size()) return;
  ADD_FAILURE() << "the tables differ first at row " << i << " of " << a.size() << " / " << b.size()
                << "\n  indexed: " << (i < a.size() ? a[i] : "(none)")
                << "\n  scanned: " << (i < b.size() ? b[i] : "(none)");
}

// The joint of plan point `name` on story level `s`, by the numbering rule.
std::int32_t JointOf(const Model& m, std::string_view name, std::int32_t s) {
  std::int32_t point = 0;
  for (std::int32_t n = 1; n <= m.NNode; ++n)
    if (m.NodeTab[n].name == name) point = n;
  return s * m.NNode + point;
}

class ScaleReference : public ::testing::Test {
 protected:
  void Read(const bench::TowerSize& size) {
    const std::string text = bench::TowerText(size);
    ASSERT_EQ(indexed.Import(text), "");
    ASSERT_EQ(scanned.Import(text), "");
    ScanningReader(scanned.cv).Run();
  }
  Session indexed, scanned;
};

TEST_F(ScaleReference, IndexedLookupsGiveTheTablesAndStreamOfWholeTableScans) {
  bench::TowerSize size;
  size.stories = 12;
  size.bays_x = 12;
  size.bays_y = 10;
  size.quirks = true;
  Read(size);
  const Model& m = indexed.model();

  // The model holds the cases the indexes must get right.
  ASSERT_GT(m.NFrame, 4000);
  ASSERT_GT(m.NShell, 1000);
  // X1 rounds onto the third grid point: a position there finds X1's joint,
  // the later one, and marks the grid point's joint as well.
  const std::int32_t story5 = 5;
  const std::int32_t grid = JointOf(m, "3", story5), x1 = JointOf(m, "X1", story5);
  EXPECT_GT(x1, grid);
  EXPECT_TRUE(m.JointTab[grid].used);
  EXPECT_TRUE(m.JointTab[x1].used);
  bool endAtX1 = false;
  for (std::int32_t k = 1; k <= m.NFrame; ++k)
    endAtX1 = endAtX1 || m.FrameTab[k].jointI == x1 || m.FrameTab[k].jointJ == x1;
  EXPECT_TRUE(endAtX1);
  // Stories 2 and 3 are both named TWIN, so the assigns of both land on story
  // 3: four members named B1 there (the line is defined twice), and a load on
  // TWIN reaches all four, the later load line deciding.
  int twinLive = 0;
  for (std::int32_t k = 1; k <= m.NFrame; ++k)
    if (m.FrameTab[k].name == "B1" && m.FrameTab[k].live == 3.75) ++twinLive;
  EXPECT_EQ(twinLive, 4);

  ExpectSameRows(m, scanned.model());
  const std::string stream = indexed.Stream();
  EXPECT_TRUE(stream == scanned.Stream()) << "the streams differ";
}

TEST_F(ScaleReference, PlainTowerWithoutQuirks) {
  bench::TowerSize size;
  size.stories = 6;
  size.bays_x = 7;
  size.bays_y = 5;
  Read(size);
  ExpectSameRows(indexed.model(), scanned.model());
  EXPECT_TRUE(indexed.Stream() == scanned.Stream()) << "the streams differ";
}

}  // namespace
}  // namespace corvane::testing
