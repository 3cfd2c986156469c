#include "writer/steps.h"

namespace corvane {
namespace {

// ANSYS makes no line between a missing keypoint (0) or a keypoint and
// itself; such a member gets no line, and the lines after it keep their
// numbers in step with the lines actually made.
bool HasLine(const tframe& f) { return f.jointI != 0 && f.jointJ != 0 && f.jointI != f.jointJ; }

}  // namespace

void WriteFrameMembers(ExportContext& ctx) {
  const Model& m = ctx.m;
  // NFrame is set at the end of the line assigns, so an import that stopped
  // inside them leaves the previous import's count beside a table sized
  // afresh. A count beyond the table is refused like any index out of range.
  if (m.NFrame > 0 && m.NFrame >= m.FrameTab.Length()) throw errors::RangeCheck();
  ctx.Log("(6)生成方向结点KEYPOINT");
  ctx.Out("!key point for frame Output");
  for (std::int32_t k = 1; k <= m.NFrame; ++k) {
    const tframe& f = m.FrameTab[k];
    ctx.Out("K,%D,%0.6E,%0.6E,%0.6E", {300000 + k, f.orientX, f.orientY, f.orientZ});
  }
  ctx.Out("");

  ctx.Log("(7)生成线几何");
  ctx.Out("!Line Output");
  for (std::int32_t k = 1; k <= m.NFrame; ++k) {
    const tframe& f = m.FrameTab[k];
    if (HasLine(f)) ctx.Out("L,%D,%D", {f.jointI, f.jointJ});
  }
  ctx.Out("");

  ctx.Log("(8)生成框架单元");
  ctx.Out("!Frame Output");
  std::int32_t line = 0;
  for (std::int32_t k = 1; k <= m.NFrame; ++k) {
    const tframe& f = m.FrameTab[k];
    if (!HasLine(f)) continue;
    ++line;
    ctx.Out("LSEL,S,,,%d  $LATT,%d,,1,,%d,,%d", {line, f.mat, 300000 + k, f.section});
  }
  ctx.Out("LSEL,ALL $ESIZE,,1 $LMESH,ALL");
}

}  // namespace corvane
