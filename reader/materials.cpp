#include "reader/sections.h"
#include "text/format.h"

namespace corvane {

// A material line has "M" at word 3: the mass density follows it, the
// elastic modulus is word 10 and Poisson's ratio word 12.
void ReadMaterials(ImportContext& ctx) {
  Model& m = ctx.m;
  const std::int32_t L = ctx.Find("$ MATERIAL PROPERTIES");
  m.NMAT = 0;
  m.MatTab.SetLength(L);
  for (std::int32_t i = 1; i <= L - 1; ++i) {
    ctx.Split(i);
    if (ctx.Word(3) != "M") continue;
    TMAT& mat = m.MatTab[++m.NMAT];
    mat.name = ctx.Word(2);
    mat.dens = ReadReal(ctx.Word(4));
    mat.ex = ReadReal(ctx.Word(10));
    mat.nuxy = ReadReal(ctx.Word(12));
  }
  ctx.Log(Format("导入材料信息 NMAT = %D", {m.NMAT}));
}

}  // namespace corvane
