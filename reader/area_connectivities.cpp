#include <algorithm>

#include "reader/sections.h"
#include "text/format.h"

namespace corvane {

// An area outline in plan: name, kind word, point count and point names.
// A record holds four corners; points beyond the fourth are not examined.
void ReadAreaConnectivities(ImportContext& ctx) {
  Model& m = ctx.m;
  m.NArea = ctx.Find("$ AREA CONNECTIVITIES") - 1;
  m.AreaTab.SetLength(static_cast<long long>(m.NArea) + 1);
  const NameIndex points = IndexNames(m.NodeTab, 1, m.NNode);
  for (std::int32_t i = 1; i <= m.NArea; ++i) {
    ctx.Split(i);
    tarea& area = m.AreaTab[i];
    area.name = ctx.Word(2);
    area.kind = ctx.Word(3);
    area.pointCount = ReadWholeNumber(ctx.Word(4));
    const int corners = std::min(area.pointCount, 4);
    for (int k = 1; k <= corners; ++k) {
      if (std::int32_t n = points.Last(ctx.Word(4 + k))) {
        area.corner[k].x = m.NodeTab[n].x;
        area.corner[k].y = m.NodeTab[n].y;
      }
    }
  }
  ctx.Log(Format("导入面单元几何信息 NArea = %D", {m.NArea}));
}

}  // namespace corvane
