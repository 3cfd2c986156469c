#include "writer/steps.h"

namespace corvane {
namespace {

// Corners the shell's area line names: four for a floor or wall of four
// points, three for any shell of three points, none otherwise.
int AreaCorners(const twall& s) {
  if (s.pointCount == 4 && (s.shellKind == kFloor || s.shellKind == kWall)) return 4;
  if (s.pointCount == 3) return 3;
  return 0;
}

// ANSYS makes no area through a missing keypoint (0) or through one
// keypoint twice; such a shell gets no area, and the areas after it keep
// their numbers in step with the areas actually made.
bool HasArea(const twall& s) {
  const int corners = AreaCorners(s);
  if (corners == 0) return false;
  for (int c = 1; c <= corners; ++c) {
    if (s.joint[c] == 0) return false;
    for (int other = 1; other < c; ++other)
      if (s.joint[other] == s.joint[c]) return false;
  }
  return true;
}

}  // namespace

void WriteShellThicknesses(ExportContext& ctx) {
  ctx.Log("(2)生成墙板的截面厚度");
  for (std::int32_t k = 1; k <= ctx.m.NWsec; ++k) {
    ctx.Out("R,%D,%0.5F", {2000 + k, ctx.m.WallSecTab[k].thickness});
  }
}

void WriteShells(ExportContext& ctx) {
  const Model& m = ctx.m;
  ctx.Out("");
  ctx.Out("!AREA OUTPUT");
  ctx.Log("(9)生成面几何");
  for (std::int32_t n = 1; n <= m.NShell; ++n) {
    const twall& s = m.ShellTab[n];
    if (!HasArea(s)) continue;
    if (AreaCorners(s) == 4) {
      ctx.Out("A,%D,%D,%D,%D", {s.joint[1], s.joint[2], s.joint[3], s.joint[4]});
    } else {
      ctx.Out("A,%D,%D,%D", {s.joint[1], s.joint[2], s.joint[3]});
    }
  }
  ctx.Out("MSHKEY,2  $MSHAPE,0,2D");

  ctx.Log("(10)生成壳单元");
  ctx.Out("");
  ctx.Out("!AREA ELEMENT OUTPUT");
  std::int32_t area = 0;
  for (std::int32_t n = 1; n <= m.NShell; ++n) {
    const twall& s = m.ShellTab[n];
    if (!HasArea(s)) continue;
    ++area;
    ctx.Out("ASEL,S,,,%D  $AATT,%D,%D,2", {area, s.mat, 2000 + s.section});
  }
  ctx.Out("ASEL,ALL  $ESIZE,5,  $AMESH,ALL");
}

}  // namespace corvane
