#include <algorithm>

#include "reader/modern/object_loads.h"
#include "reader/modern/reader.h"
#include "text/format.h"

namespace corvane::newer {
namespace {

std::int32_t ShellKindOf(const std::string& areaKind) {
  if (areaKind == "FLOOR" || areaKind == "RAMP") return kFloor;
  if (areaKind == "PANEL" || areaKind == "WALL") return kWall;
  return kShellOther;
}

// The corners that the shell's area line names in the stream.
bool NamedInAreaLine(const twall& s, int corner) {
  if (s.pointCount == 4 && (s.shellKind == kWall || s.shellKind == kFloor)) return true;
  return s.pointCount == 3 && corner <= 3;
}

}  // namespace

// AREAASSIGN "area" "story" SECTION "property": one shell per assign, each
// corner on the level its drop below the assigned story gives (a wall's
// bottom corners on the story below), that far lower when its point lies
// below its story's level. A corner below the base stays unplaced, without
// a joint.
void ReadAreaAssigns(Reader& r) {
  Model& m = r.m;
  const Body body = r.Find("$ AREA ASSIGNS");
  m.ShellTab.SetLength(static_cast<long long>(body.size()) + 1);
  m.NShell = 0;
  const NameIndex areas = IndexNames(m.AreaTab, 1, m.NArea);
  const NameIndex properties = IndexNames(m.WallSecTab, 1, m.NWsec);
  const NameIndex materials = IndexNames(m.MatTab, 1, m.NMAT);
  for (size_t i = body.first; i < body.end; ++i) {
    const KeywordLine& words = r.Split(i);
    const auto property = words.After("SECTION");
    if (words[0] != "AREAASSIGN" || words.Quoted(0) || !property.found) continue;
    twall& s = m.ShellTab[++m.NShell];
    s.name = Name(words[1]);
    const std::string storyName = Name(words[2]);
    const bool storyFound = r.stories.Contains(storyName);
    if (storyFound) s.story = r.stories.Last(storyName);
    if (const std::int32_t a = areas.Last(s.name)) {
      const tarea& area = m.AreaTab[a];
      const Reader::AreaCorners& corners = r.areaCorners[static_cast<size_t>(a)];
      s.shellKind = ShellKindOf(area.kind);
      s.pointCount = area.pointCount;
      for (int c = 1; c <= std::min(area.pointCount, 4); ++c) {
        s.corner[c] = area.corner[c];
        // Any whole number may stand as the drop: 64 bits hold the level.
        const long long level = static_cast<long long>(s.story) - corners.drop[c];
        const std::int32_t n = corners.point[c];
        if (!storyFound || n == 0 || level < 0 || level > m.NSTORY) continue;
        s.corner[c].z = r.Level(static_cast<std::int32_t>(level), n);
        s.joint[c] = r.Joint({s.corner[c].x, s.corner[c].y, s.corner[c].z});
        if (s.joint[c] != 0 && NamedInAreaLine(s, c)) m.JointTab[s.joint[c]].used = 1;
      }
    }
    if (const std::int32_t e = properties.Last(Name(property.text))) {
      const twallsec& p = m.WallSecTab[e];
      s.section = e;
      s.thickness = p.thickness;
      s.matName = p.matName;
      if (std::int32_t g = materials.Last(s.matName)) s.mat = g;
    }
  }
  r.ctx.Log(Format("导入墙板单元信息 NShell = %D", {m.NShell}));
}

void ReadAreaLoads(Reader& r) {
  ReadObjectLoads(r, {"$ SHELL OBJECT LOADS", "$ AREA OBJECT LOADS"}, r.m.ShellTab, r.m.NShell);
  r.ctx.Log("导入面单元的荷载");
}

}  // namespace corvane::newer
