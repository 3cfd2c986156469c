#include "writer/export.h"
#include "writer/steps.h"
#include "writer/orientation.h"

namespace corvane {

void WriteFrameMembers(ExportContext& ctx) {
  const std::vector<Member>& members = ctx.building.members;
  ctx.Log("(6)生成方向结点KEYPOINT");
  ctx.Out("!key point for frame Output");
  const std::int32_t base = OrientationKeypointBase(ctx.building);
  OutInParts(ctx, members.size(), [&](Lines& out, size_t from, size_t to) {
    OrientationPoints orientation;
    ScientificMemo memo;
    for (size_t k = from; k < to; ++k) {
      const Point3 o = orientation.Of(members[k]);
      Out(out, "K,%D,%0.6E,%0.6E,%0.6E", {base + Number(static_cast<std::int32_t>(k)), o.x, o.y, o.z}, memo);
    }
  });
  ctx.Out("");

  ctx.Log("(7)生成线几何");
  ctx.Out("!Line Output");
  OutInParts(ctx, members.size(), [&](Lines& out, size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
      const Member& f = members[k];
      if (HasLine(f)) Out(out, "L,%D,%D", {Number(f.jointI), Number(f.jointJ)});
    }
  });
  ctx.Out("");

  ctx.Log("(8)生成框架单元");
  ctx.Out("!Frame Output");
  // Lines are numbered from 1 in the order they were drawn.
  OutInParts(ctx, members.size(), [&](Lines& out, size_t from, size_t to) {
    std::int32_t line = DrawnBefore(members, from, HasLine);
    for (size_t k = from; k < to; ++k) {
      const Member& f = members[k];
      if (!HasLine(f)) continue;
      ++line;
      Out(out, "LSEL,S,,,%d  $LATT,%d,,1,,%d,,%d",
          {line, Number(f.material), base + Number(static_cast<std::int32_t>(k)), Number(f.section)});
    }
  });
  ctx.Out("LSEL,ALL $ESIZE,,1 $LMESH,ALL");
}

}  // namespace corvane
