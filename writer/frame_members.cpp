#include "writer/steps.h"

#include <algorithm>
#include <vector>

namespace corvane {
namespace {

// ANSYS makes no line between a missing keypoint (0) or a keypoint and
// itself; such a member gets no line, and the lines after it keep their
// numbers in step with the lines actually made.
template <class Member>
bool HasLine(const Member& f) { return f.jointI != 0 && f.jointJ != 0 && f.jointI != f.jointJ; }

// What the line and attribute blocks need of a member, gathered in the first
// pass: the member records are large, and going through them twice more for
// four numbers each costs more than the numbers.
struct LineOfMember {
  std::int32_t jointI, jointJ, mat, section;
};

}  // namespace

void WriteFrameMembers(ExportContext& ctx) {
  const Model& m = ctx.m;
  // NFrame is set at the end of the line assigns, so an import that stopped
  // inside them leaves the previous import's count beside a table sized
  // afresh. A count beyond the table is refused like any index out of range.
  if (m.NFrame > 0 && m.NFrame >= m.FrameTab.Length()) throw errors::RangeCheck();
  ctx.Log("(6)生成方向结点KEYPOINT");
  ctx.Out("!key point for frame Output");
  std::vector<LineOfMember> members;
  members.reserve(static_cast<size_t>(std::max(m.NFrame, 0)));
  for (std::int32_t k = 1; k <= m.NFrame; ++k) {
    const tframe& f = m.FrameTab[k];
    ctx.Out("K,%D,%0.6E,%0.6E,%0.6E", {300000 + k, f.orientX, f.orientY, f.orientZ});
    members.push_back({f.jointI, f.jointJ, f.mat, f.section});
  }
  ctx.Out("");

  ctx.Log("(7)生成线几何");
  ctx.Out("!Line Output");
  for (const LineOfMember& f : members) {
    if (HasLine(f)) ctx.Out("L,%D,%D", {f.jointI, f.jointJ});
  }
  ctx.Out("");

  ctx.Log("(8)生成框架单元");
  ctx.Out("!Frame Output");
  std::int32_t line = 0;
  for (std::int32_t k = 1; k <= m.NFrame; ++k) {
    const LineOfMember& f = members[static_cast<size_t>(k - 1)];
    if (!HasLine(f)) continue;
    ++line;
    ctx.Out("LSEL,S,,,%d  $LATT,%d,,1,,%d,,%d", {line, f.mat, 300000 + k, f.section});
  }
  ctx.Out("LSEL,ALL $ESIZE,,1 $LMESH,ALL");
}

}  // namespace corvane
