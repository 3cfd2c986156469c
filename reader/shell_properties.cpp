#include "reader/sections.h"
#include "text/format.h"

namespace corvane {

// A property line has "MATERIAL" at word 3; its material name follows the
// word MATERIAL and its thickness the word TB, the last of each deciding.
void ReadShellProperties(ImportContext& ctx) {
  Model& m = ctx.m;
  const std::int32_t L = ctx.Find("$ WALL/SLAB/DECK PROPERTIES") - 1;
  m.WallSecTab.SetLength(static_cast<long long>(L) + 1);
  m.NWsec = 0;
  for (std::int32_t i = 1; i <= L; ++i) {
    ctx.SplitClean(i);
    if (ctx.Word(3) != "MATERIAL") continue;
    twallsec& property = m.WallSecTab[++m.NWsec];
    property.name = ctx.Word(2);
    for (int k = 1; k <= 40; ++k) {
      if (ctx.Word(k) == "MATERIAL") property.matName = ctx.Word(k + 1);
      if (ctx.Word(k) == "TB") property.thickness = ReadReal(ctx.Word(k + 1));
    }
  }
  ctx.Log(Format("导入墙壳截面信息 NWsec = %D", {m.NWsec}));
}

}  // namespace corvane
