#include "writer/current/names.h"
#include "writer/current/steps.h"

namespace corvane::current {
namespace {

// An opening or a null area of four corners: no wall or floor, as in ETABS.
bool Opening(const Shell& s) { return s.kind == ShellKind::kOther && s.pointCount == 4; }

}  // namespace

std::string_view ShellOmission(const std::vector<bool>& sectionWritten, const Shell& s) {
  if (Opening(s)) return "neither a wall nor a floor";
  if (AreaCorners(s) == 0) return "not three or four corners";
  if (!HasArea(s)) return "a corner without a keypoint or twice the same";
  if (s.property == kNone) return "no wall or slab property";
  if (!sectionWritten[static_cast<size_t>(s.property)]) return "its property has no thickness or material";
  return "";
}

// Each wall or slab with a section: its area through its corners' keypoints
// and its attributes, the material being its section's. Then every area is
// meshed, quadrilaterals where they can be mapped.
void WriteShells(CurrentContext& ctx) {
  ctx.Log("(7)生成壳单元");
  ctx.Out("");
  ctx.Out("! Walls and slabs: area  attributes");
  std::vector<Mention> omitted;
  std::int64_t areas = 0;
  ctx.shellArea.assign(ctx.building.shells.size(), 0);
  for (size_t k = 0; k < ctx.building.shells.size(); ++k) {
    const Shell& s = ctx.building.shells[k];
    if (const std::string_view why = ShellOmission(ctx.shellSectionWritten, s); !why.empty()) {
      if (!Opening(s)) omitted.push_back({s.name, s.line});
      ctx.Out("! %S: %S: no element", {Described(s), why});
      continue;
    }
    if (AreaCorners(s) == 4) {
      ctx.Out("A,%D,%D,%D,%D  ! %S",
              {Number(s.joints[0]), Number(s.joints[1]), Number(s.joints[2]), Number(s.joints[3]), Described(s)});
    } else {
      ctx.Out("A,%D,%D,%D  ! %S", {Number(s.joints[0]), Number(s.joints[1]), Number(s.joints[2]), Described(s)});
    }
    ++areas;
    ctx.shellArea[k] = areas;
    ctx.Out("ASEL,S,AREA,,%D", {areas});
    ctx.Out("AATT,%D,,2,,%D",
            {Number(ctx.shellMaterial[static_cast<size_t>(s.property)]), ctx.ShellSectionNumber(s.property)});
  }
  if (areas > 0) {
    ctx.Out("ASEL,ALL");
    ctx.Out("MSHAPE,0,2D");
    ctx.Out("MSHKEY,2");
    ctx.Out("ESIZE,%0.6E", {ctx.options.shellSize});
    ctx.Out("AMESH,ALL");
  }
  Warn(ctx, "shell-not-meshed", omitted);
}

}  // namespace corvane::current
