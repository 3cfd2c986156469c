#include "writer/steps.h"

namespace corvane {

// Each support selects its joint's keypoint and fixes its restrained
// freedoms.
void WriteConstraints(ExportContext& ctx) {
  static constexpr std::string_view kFreedoms[] = {"DK,%D,UX", "DK,%D,UY", "DK,%D,UZ",
                                                   "DK,%D,RX", "DK,%D,RY", "DK,%D,RZ"};
  ctx.Log("(10)生成节点约束");
  ctx.Out("");
  ctx.Out("!Joint Constraint");
  for (const Support& support : ctx.building.supports) {
    const std::int32_t keypoint = Number(support.joint);
    ctx.Out("KSEL,S,KP,,%D", {keypoint});
    for (size_t f = 0; f < support.restrained.size(); ++f)
      if (support.restrained[f]) ctx.Out(kFreedoms[f], {keypoint});
  }
  ctx.Out("");
  ctx.Out("ALLS");
}

}  // namespace corvane
