#include "writer/steps.h"

namespace corvane {

// A keypoint for every joint an element ends at, under the joint's number.
void WriteKeypoints(ExportContext& ctx) {
  ctx.Log("(5)生成结点信息");
  ctx.Out("!Joint Output");
  const std::vector<Joint>& joints = ctx.building.joints;
  OutInParts(ctx, joints.size(), [&](Lines& out, size_t from, size_t to) {
    ScientificMemo memo;
    for (size_t k = from; k < to; ++k) {
      const Joint& joint = joints[k];
      if (joint.connected)
        Out(out, "K,%D,%0.6E,%0.6E,%0.6E", {Number(static_cast<std::int32_t>(k)), joint.x, joint.y, joint.z}, memo);
    }
  });
  const auto count = std::count_if(joints.begin(), joints.end(), [](const Joint& joint) { return joint.connected; });
  ctx.Out("!Joint Output NUM = %D", {static_cast<std::int32_t>(count)});
  ctx.Out("");
}

}  // namespace corvane
