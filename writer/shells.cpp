#include "writer/steps.h"

namespace corvane {

void WriteShellThicknesses(ExportContext& ctx) {
  ctx.Log("(2)生成墙板的截面厚度");
  const std::vector<ShellProperty>& properties = ctx.building.shellProperties;
  for (size_t k = 0; k < properties.size(); ++k) {
    ctx.Out("R,%D,%0.5F", {2000 + Number(static_cast<std::int32_t>(k)), properties[k].thickness});
  }
}

void WriteShells(ExportContext& ctx) {
  const std::vector<Shell>& shells = ctx.building.shells;
  ctx.Out("");
  ctx.Out("!AREA OUTPUT");
  ctx.Log("(9)生成面几何");
  OutInParts(ctx, shells.size(), [&](Lines& out, size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
      const Shell& s = shells[k];
      if (!HasArea(s)) continue;
      if (AreaCorners(s) == 4) {
        Out(out, "A,%D,%D,%D,%D",
            {Number(s.joints[0]), Number(s.joints[1]), Number(s.joints[2]), Number(s.joints[3])});
      } else {
        Out(out, "A,%D,%D,%D", {Number(s.joints[0]), Number(s.joints[1]), Number(s.joints[2])});
      }
    }
  });
  ctx.Out("MSHKEY,2  $MSHAPE,0,2D");

  ctx.Log("(10)生成壳单元");
  ctx.Out("");
  ctx.Out("!AREA ELEMENT OUTPUT");
  // Areas are numbered from 1 in the order they were drawn.
  OutInParts(ctx, shells.size(), [&](Lines& out, size_t from, size_t to) {
    std::int32_t area = DrawnBefore(shells, from, HasArea);
    for (size_t k = from; k < to; ++k) {
      const Shell& s = shells[k];
      if (!HasArea(s)) continue;
      ++area;
      Out(out, "ASEL,S,,,%D  $AATT,%D,%D,2", {area, Number(s.material), 2000 + Number(s.property)});
    }
  });
  ctx.Out("ASEL,ALL  $ESIZE,5,  $AMESH,ALL");
}

}  // namespace corvane
