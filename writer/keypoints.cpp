#include "writer/steps.h"

namespace corvane {

// A keypoint for every joint an element ends at, under the joint's number.
void WriteKeypoints(ExportContext& ctx) {
  ctx.Log("(5)生成结点信息");
  ctx.Out("!Joint Output");
  const std::vector<Joint>& joints = ctx.building.joints;
  std::int32_t count = 0;
  for (size_t k = 0; k < joints.size(); ++k) {
    const Joint& joint = joints[k];
    if (!joint.connected) continue;
    ++count;
    ctx.Out("K,%D,%0.6E,%0.6E,%0.6E", {Number(static_cast<std::int32_t>(k)), joint.x, joint.y, joint.z});
  }
  ctx.Out("!Joint Output NUM = %D", {count});
  ctx.Out("");
}

}  // namespace corvane
