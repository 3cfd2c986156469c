#include "writer/export.h"
#include "writer/steps.h"
#include "writer/orientation.h"

namespace corvane {

void WriteFrameMembers(ExportContext& ctx) {
  const std::vector<Member>& members = ctx.building.members;
  ctx.Log("(6)生成方向结点KEYPOINT");
  ctx.Out("!key point for frame Output");
  OrientationPoints orientation;
  const std::int32_t base = OrientationKeypointBase(ctx.building);
  for (size_t k = 0; k < members.size(); ++k) {
    const Point3 o = orientation.Of(members[k]);
    ctx.Out("K,%D,%0.6E,%0.6E,%0.6E", {base + Number(static_cast<std::int32_t>(k)), o.x, o.y, o.z});
  }
  ctx.Out("");

  ctx.Log("(7)生成线几何");
  ctx.Out("!Line Output");
  for (const Member& f : members) {
    if (HasLine(f)) ctx.Out("L,%D,%D", {Number(f.jointI), Number(f.jointJ)});
  }
  ctx.Out("");

  ctx.Log("(8)生成框架单元");
  ctx.Out("!Frame Output");
  std::int32_t line = 0;
  for (size_t k = 0; k < members.size(); ++k) {
    const Member& f = members[k];
    if (!HasLine(f)) continue;
    ++line;
    ctx.Out("LSEL,S,,,%d  $LATT,%d,,1,,%d,,%d",
            {line, Number(f.material), base + Number(static_cast<std::int32_t>(k)), Number(f.section)});
  }
  ctx.Out("LSEL,ALL $ESIZE,,1 $LMESH,ALL");
}

}  // namespace corvane
