#include "reader/modern/reader.h"
#include "text/format.h"

namespace corvane::newer {

// POINT "name" x y, and optionally the distance of the point below its
// story's level. x and y are rounded to hundredths, as in the older layout.
void ReadPoints(Reader& r) {
  Model& m = r.m;
  const Body body = r.Find("$ POINT COORDINATES");
  m.NodeTab.SetLength(static_cast<long long>(body.size()) + 1);
  r.below.assign(static_cast<size_t>(body.size()) + 1, 0.0);
  m.NNode = 0;
  for (size_t i = body.first; i < body.end; ++i) {
    const KeywordLine& words = r.Split(i);
    if (words[0] != "POINT" || words.Quoted(0)) continue;
    const std::int32_t n = ++m.NNode;
    tnode& node = m.NodeTab[n];
    node.name = Name(words[1]);
    node.x = RoundToHundredths(words[2]);
    node.y = RoundToHundredths(words[3]);
    if (!words.Quoted(4) && LooksNumeric(words[4])) r.below[static_cast<size_t>(n)] = ReadReal(words[4]);
  }
  r.ctx.Log(Format("导入平面结点 NNode = %D", {m.NNode}));
}

// One joint per plan point per level, numbered s * NNode + n as in the older
// layout; a point below its story's level has its joints that far below
// every level.
void BuildJoints(Reader& r) {
  Model& m = r.m;
  const long long length = (static_cast<long long>(m.NSTORY) + 2) * m.NNode + 1;
  m.JointTab.SetLength(length);
  r.ctx.joints.Reset(static_cast<std::int32_t>(length - 1));
  std::int32_t j = 0;
  for (std::int32_t s = 0; s <= m.NSTORY; ++s) {
    for (std::int32_t n = 1; n <= m.NNode; ++n) {
      tjoint& joint = m.JointTab[++j];
      joint.x = m.NodeTab[n].x;
      joint.y = m.NodeTab[n].y;
      joint.z = r.Level(s, n);
      joint.used = 0;
      r.ctx.joints.Add({joint.x, joint.y, joint.z}, j);
    }
  }
  m.NJoint = j;
  r.ctx.Log(Format("导入空间结点 NJoint = %D", {m.NJoint}));
}

// POINTASSIGN "point" "story" RESTRAINT "UX UY UZ RX RY RZ": the restrained
// freedoms of the point's joint on that level. Other point assigns (springs,
// diaphragms) are not kept.
void ReadRestraints(Reader& r) {
  Model& m = r.m;
  const Body body = r.Find("$ POINT ASSIGNS");
  m.FixTab.SetLength(static_cast<long long>(body.size()) + 1);
  m.NFix = 0;
  const NameIndex points = IndexNames(m.NodeTab, 1, m.NNode);
  static constexpr std::string_view kFreedoms[] = {"UX", "UY", "UZ", "RX", "RY", "RZ"};
  for (size_t i = body.first; i < body.end; ++i) {
    const KeywordLine& words = r.Split(i);
    if (words[0] != "POINTASSIGN" || words.Quoted(0)) continue;
    const auto restraint = words.After("RESTRAINT");
    if (!restraint.found) continue;
    TFIX& fix = m.FixTab[++m.NFix];
    fix.name = Name(words[1]);
    std::int32_t* flags[] = {&fix.ux, &fix.uy, &fix.uz, &fix.rx, &fix.ry, &fix.rz};
    const KeywordLine freedoms(restraint.text);
    for (size_t k = 0; k < freedoms.size(); ++k)
      for (int f = 0; f < 6; ++f)
        if (freedoms[k] == kFreedoms[f]) *flags[f] = 1;
    const std::int32_t n = points.Last(fix.name);
    const std::string storyName = Name(words[2]);
    if (n == 0 || !r.stories.Contains(storyName)) continue;
    const std::int32_t s = r.stories.Last(storyName);
    fix.x = m.NodeTab[n].x;
    fix.y = m.NodeTab[n].y;
    fix.z = r.Level(s, n);
    fix.joint = r.Joint({fix.x, fix.y, fix.z});
  }
  r.ctx.Log(Format("导入结点约束 NFix = %D", {m.NFix}));
}

}  // namespace corvane::newer
