#include <algorithm>

#include "reader/sections.h"
#include "reader/uniform_loads.h"
#include "text/format.h"

namespace corvane {
namespace {

std::int32_t ShellKindOf(const std::string& areaKind, std::int32_t current) {
  if (areaKind == "FLOOR" || areaKind == "RAMP") return kFloor;
  if (areaKind == "PANEL" || areaKind == "WALL") return kWall;
  return current;
}

void TakeArea(const tarea& area, twall& s) {
  s.shellKind = ShellKindOf(area.kind, s.shellKind);
  s.pointCount = area.pointCount;
  const int corners = std::min(area.pointCount, 4);
  for (int c = 1; c <= corners; ++c) s.corner[c] = area.corner[c];
}

// A floor lies in its story's level; a wall spans from the story below
// (corners 1 and 2) up to its own story (corners 3 and 4).
void PlaceInHeight(const Model& m, twall& s) {
  const double level = m.StoryTab[s.story].elev;
  if (s.shellKind == kFloor) {
    for (int c = 1; c <= std::min(s.pointCount, 4); ++c) s.corner[c].z = level;
  } else if (s.shellKind == kWall) {
    // A wall whose story was not found has no story below the base: its
    // bottom corners keep their elevation.
    if (s.story >= 1) {
      s.corner[1].z = m.StoryTab[s.story - 1].elev;
      s.corner[2].z = s.corner[1].z;
    }
    s.corner[3].z = level;
    s.corner[4].z = level;
  }
}

// The corners that the shell's area line names in the stream.
bool NamedInAreaLine(const twall& s, int corner) {
  if (s.pointCount == 4 && (s.shellKind == kWall || s.shellKind == kFloor)) return true;
  return s.pointCount == 3 && corner <= 3;
}

}  // namespace

void ReadAreaAssigns(ImportContext& ctx) {
  Model& m = ctx.m;
  const std::int32_t L = ctx.Find("$ AREA ASSIGNS") - 1;
  m.ShellTab.SetLength(static_cast<long long>(L) + 1);
  m.NShell = 0;
  const NameIndex stories = IndexStories(m);
  const NameIndex areas = IndexNames(m.AreaTab, 1, m.NArea);
  const NameIndex properties = IndexNames(m.WallSecTab, 1, m.NWsec);
  const NameIndex materials = IndexNames(m.MatTab, 1, m.NMAT);
  // Consecutive shells mostly share a story and a property, have consecutive
  // corner joints and come in the order of the connectivities.
  NameIndex::Hint storyHint, areaHint, propertyHint, materialHint;
  JointIndex::Hint corners[5];
  for (std::int32_t i = 1; i <= L; ++i) {
    ctx.SplitClean(i);
    if (ctx.Word(4) != "SECTION") continue;
    twall& s = m.ShellTab[++m.NShell];
    s.name = ctx.Word(2);
    if (std::int32_t e = stories.Last(ctx.Word(3), storyHint); e >= 1) s.story = e;
    areas.ForEach(s.name, [&](std::int32_t e) { TakeArea(m.AreaTab[e], s); }, areaHint);
    PlaceInHeight(m, s);
    for (int c = 1; c <= 4; ++c) {
      const tcorner& corner = s.corner[c];
      ctx.joints.ForEach({corner.x, corner.y, corner.z}, [&](std::int32_t e) {
        s.joint[c] = e;
        if (NamedInAreaLine(s, c)) m.JointTab[e].used = 1;
      }, corners[c]);
    }
    properties.ForEach(ctx.Word(5), [&](std::int32_t e) {
      const twallsec& property = m.WallSecTab[e];
      s.section = e;
      s.thickness = property.thickness;
      s.matName = property.matName;
      if (std::int32_t g = materials.Last(s.matName, materialHint)) s.mat = g;
    }, propertyHint);
  }
  ctx.Log(Format("导入墙板单元信息 NShell = %D", {m.NShell}));
}

void ReadAreaLoads(ImportContext& ctx) {
  ReadUniformLoads(ctx, "$ AREA OBJECT LOADS", ctx.m.ShellTab, ctx.m.NShell);
  ctx.Log("导入面单元的荷载");
}

}  // namespace corvane
