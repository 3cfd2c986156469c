#include "writer/current/names.h"
#include "writer/current/steps.h"

namespace corvane::current {

// Each restrained freedom of a support on a joint with a keypoint, by the
// labels of APDL.
void WriteSupports(CurrentContext& ctx) {
  static constexpr std::string_view kLabels[] = {"UX", "UY", "UZ", "ROTX", "ROTY", "ROTZ"};
  ctx.Log("(8)生成节点约束");
  ctx.Out("");
  ctx.Out("! Supports");
  const std::vector<Joint>& joints = ctx.building.joints;
  for (const Support& support : ctx.building.supports) {
    if (support.joint == kNone || !joints[static_cast<size_t>(support.joint)].connected) {
      ctx.Out("! support at %S (line %D): no element ends there", {AsciiText(support.pointName), support.line});
      continue;
    }
    for (size_t f = 0; f < support.restrained.size(); ++f)
      if (support.restrained[f]) ctx.Out("DK,%D,%S", {Number(support.joint), kLabels[f]});
  }
}

}  // namespace corvane::current
