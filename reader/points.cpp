#include "reader/sections.h"
#include "text/format.h"

namespace corvane {

void ReadPoints(ImportContext& ctx) {
  Model& m = ctx.m;
  m.NNode = ctx.Find("$ POINT COORDINATES") - 1;
  m.NodeTab.SetLength(static_cast<long long>(m.NNode) + 1);
  for (std::int32_t i = 1; i <= m.NNode; ++i) {
    ctx.Split(i);
    tnode& node = m.NodeTab[i];
    node.name = ctx.Word(2);
    node.x = RoundToHundredths(ctx.Word(3));
    node.y = RoundToHundredths(ctx.Word(4));
  }
  ctx.Log(Format("导入平面结点 NNode = %D", {m.NNode}));
}

// One joint per plan point per level, the base included: the joint of plan
// point n on level s is s * NNode + n.
void BuildJoints(ImportContext& ctx) {
  Model& m = ctx.m;
  const long long length = (static_cast<long long>(m.NSTORY) + 2) * m.NNode + 1;
  m.JointTab.SetLength(length);
  std::int32_t j = 0;
  ctx.joints.Reset(static_cast<std::int32_t>(length - 1));
  for (std::int32_t s = 0; s <= m.NSTORY; ++s) {
    for (std::int32_t n = 1; n <= m.NNode; ++n) {
      tjoint& joint = m.JointTab[++j];
      joint.x = m.NodeTab[n].x;
      joint.y = m.NodeTab[n].y;
      joint.z = m.StoryTab[s].elev;
      joint.used = 0;
      ctx.joints.Add({joint.x, joint.y, joint.z}, j);
    }
  }
  m.NJoint = j;
  ctx.Log(Format("导入空间结点 NJoint = %D", {m.NJoint}));
}

void ReadRestraints(ImportContext& ctx) {
  Model& m = ctx.m;
  const std::int32_t L = ctx.Find("$ POINT ASSIGNS") - 1;
  m.FixTab.SetLength(static_cast<long long>(L) + 1);
  m.NFix = 0;
  const NameIndex stories = IndexStories(m);
  const NameIndex points = IndexNames(m.NodeTab, 1, m.NNode);
  static constexpr std::string_view kFreedoms[] = {"UX", "UY", "UZ", "RX", "RY", "RZ"};
  for (std::int32_t i = 1; i <= L; ++i) {
    ctx.Split(i);
    if (ctx.Word(4) != "RESTRAINT") continue;
    TFIX& fix = m.FixTab[++m.NFix];
    fix.name = ctx.Word(2);
    std::int32_t* flags[] = {&fix.ux, &fix.uy, &fix.uz, &fix.rx, &fix.ry, &fix.rz};
    for (std::int32_t* flag : flags) *flag = 0;
    for (int k = 1; k <= 30; ++k) {
      for (int f = 0; f < 6; ++f)
        if (ctx.Word(k) == kFreedoms[f]) *flags[f] = 1;
    }
    if (stories.Contains(ctx.Word(3))) fix.z = m.StoryTab[stories.Last(ctx.Word(3))].elev;
    if (std::int32_t n = points.Last(fix.name)) {
      fix.x = m.NodeTab[n].x;
      fix.y = m.NodeTab[n].y;
    }
    if (std::int32_t j = ctx.joints.Last({fix.x, fix.y, fix.z})) fix.joint = j;
  }
  ctx.Log(Format("导入结点约束 NFix = %D", {m.NFix}));
}

}  // namespace corvane
