#include "writer/steps.h"

namespace corvane {

// Each restraint selects its keypoint and fixes its restrained freedoms.
void WriteConstraints(ExportContext& ctx) {
  ctx.Log("(10)生成节点约束");
  ctx.Out("");
  ctx.Out("!Joint Constraint");
  for (std::int32_t k = 1; k <= ctx.m.NFix; ++k) {
    const TFIX& fix = ctx.m.FixTab[k];
    ctx.Out("KSEL,S,KP,,%D", {fix.joint});
    const std::pair<std::int32_t, std::string_view> freedoms[] = {
        {fix.ux, "DK,%D,UX"}, {fix.uy, "DK,%D,UY"}, {fix.uz, "DK,%D,UZ"},
        {fix.rx, "DK,%D,RX"}, {fix.ry, "DK,%D,RY"}, {fix.rz, "DK,%D,RZ"},
    };
    for (const auto& [flag, pattern] : freedoms)
      if (flag == 1) ctx.Out(pattern, {fix.joint});
  }
  ctx.Out("");
  ctx.Out("ALLS");
}

}  // namespace corvane
