#include "reader/sections.h"
#include "text/format.h"

namespace corvane {

// A line object in plan: name, kind word, and the names of its two points.
void ReadLineConnectivities(ImportContext& ctx) {
  Model& m = ctx.m;
  m.Nline = ctx.Find("$ LINE CONNECTIVITIES") - 1;
  m.LineTab.SetLength(static_cast<long long>(m.Nline) + 1);
  const NameIndex points = IndexNames(m.NodeTab, 1, m.NNode);
  static constexpr std::string_view kKinds[] = {"COLUMN", "BEAM", "BRACE", "LINE"};
  for (std::int32_t l = 1; l <= m.Nline; ++l) {
    ctx.Split(l);
    tline& line = m.LineTab[l];
    line.name = ctx.Word(2);
    if (std::int32_t n = points.Last(ctx.Word(4))) {
      line.x1 = m.NodeTab[n].x;
      line.y1 = m.NodeTab[n].y;
      line.point1 = m.NodeTab[n].name;
    }
    if (std::int32_t n = points.Last(ctx.Word(5))) {
      line.x2 = m.NodeTab[n].x;
      line.y2 = m.NodeTab[n].y;
      line.point2 = m.NodeTab[n].name;
    }
    line.lineKind = kLineOther;
    for (int k = 0; k < 4; ++k)
      if (ctx.Word(3) == kKinds[k]) line.lineKind = k + 1;
  }
  ctx.Log(Format("导入线单元几何信息 Nline = %D", {m.Nline}));
}

}  // namespace corvane
