#include <optional>

#include "analysis/local_axes.h"
#include "writer/current/names.h"
#include "writer/current/steps.h"

namespace corvane::current {

using analysis::LocalAxes;
using analysis::Vector3;

std::string_view MemberOmission(const Building& b, const std::vector<bool>& sectionWritten, const Member& f,
                                const std::optional<LocalAxes>& axes) {
  if (!HasLine(f)) return "no two distinct keypoints";
  if (!axes) return "no length";
  if (f.section == kNone) return "no section";
  if (!sectionWritten[static_cast<size_t>(f.section)]) return "its section has no dimensions";
  if (b.frameSections[static_cast<size_t>(f.section)].material == kNone) return "its section has no material";
  return "";
}

// A keypoint for every joint an element ends at, under the joint's number.
void WriteKeypoints(CurrentContext& ctx) {
  ctx.Log("(5)生成结点信息");
  ctx.Out("");
  ctx.Out("! Joints");
  const std::vector<Joint>& joints = ctx.building.joints;
  ScientificMemo memo;
  for (size_t k = 0; k < joints.size(); ++k) {
    const Joint& joint = joints[k];
    if (joint.connected)
      ctx.Out("K,%D,%0.6E,%0.6E,%0.6E", {Number(static_cast<std::int32_t>(k)), joint.x, joint.y, joint.z}, memo);
  }
}

// Each member with a section: its orientation keypoint, one unit along
// local 2 from the end local 1 starts at; its line, from that end, so that
// BEAM188's x axis is local 1, its z axis (the section's depth) local 2 and
// its y axis -local 3; and its attributes. Then every line is meshed.
void WriteMembers(CurrentContext& ctx) {
  ctx.Log("(6)生成框架单元");
  ctx.Out("");
  ctx.Out("! Frame members: orientation keypoint (line start + local 2)  line along local 1  attributes");
  const std::vector<Member>& members = ctx.building.members;
  std::vector<Mention> omitted;
  std::int64_t& lines = ctx.linesDrawn;
  ctx.memberLine.assign(members.size(), 0);
  ScientificMemo memo;
  for (size_t k = 0; k < members.size(); ++k) {
    const Member& f = members[k];
    // The axes of the line the stream draws: between the keypoints of the
    // member's joints.
    const std::optional<LocalAxes> axes = analysis::JointLineAxes(ctx.building, f);
    if (const std::string_view why = MemberOmission(ctx.building, ctx.beamSectionWritten, f, axes); !why.empty()) {
      omitted.push_back({f.name, f.line});
      ctx.Out("! %S: %S: no element", {Described(f), why});
      continue;
    }
    const Vector3& e2 = axes->axis2;
    const Point3 endI = ctx.JointPoint(f.jointI), endJ = ctx.JointPoint(f.jointJ);
    const bool fromI = analysis::RunsFromI(endI, endJ, *axes);
    const Point3& start = fromI ? endI : endJ;
    const std::int64_t orientation = ctx.OrientationKeypoint(static_cast<std::int32_t>(k));
    ctx.Out("K,%D,%0.6E,%0.6E,%0.6E", {orientation, start.x + e2.x, start.y + e2.y, start.z + e2.z}, memo);
    ctx.Out("L,%D,%D  ! %S",
            {Number(fromI ? f.jointI : f.jointJ), Number(fromI ? f.jointJ : f.jointI), Described(f)});
    ++lines;
    ctx.memberLine[k] = lines;
    ctx.Out("LSEL,S,LINE,,%D", {lines});
    const FrameSection& section = ctx.building.frameSections[static_cast<size_t>(f.section)];
    ctx.Out("LATT,%D,,1,,%D,,%D", {Number(section.material), orientation, Number(f.section)});
  }
  if (lines > 0) {
    ctx.Out("LSEL,ALL");
    ctx.Out("LESIZE,ALL,,,%D", {ctx.options.beamDivisions});
    ctx.Out("LMESH,ALL");
  }
  Warn(ctx, "member-not-meshed", omitted);
}

}  // namespace corvane::current
