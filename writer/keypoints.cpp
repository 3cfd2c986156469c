#include "writer/steps.h"

namespace corvane {

// A keypoint for every used joint, under the joint's own number.
void WriteKeypoints(ExportContext& ctx) {
  ctx.Log("(5)生成结点信息");
  ctx.Out("!Joint Output");
  std::int32_t count = 0;
  for (std::int32_t k = 1; k <= ctx.m.NJoint; ++k) {
    const tjoint& joint = ctx.m.JointTab[k];
    if (!joint.used) continue;
    ++count;
    ctx.Out("K,%D,%0.6E,%0.6E,%0.6E", {k, joint.x, joint.y, joint.z});
  }
  ctx.Out("!Joint Output NUM = %D", {count});
  ctx.Out("");
}

}  // namespace corvane
