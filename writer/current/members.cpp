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

void CurrentContext::Attributes(std::int64_t type, std::int64_t material, std::int64_t real, std::int64_t section) {
  if (type != 0 && type != type_) Out("TYPE,%D", {type_ = type});
  if (material != 0 && material != material_) Out("MAT,%D", {material_ = material});
  if (real != 0 && real != real_) Out("REAL,%D", {real_ = real});
  if (section != 0 && section != section_) Out("SECNUM,%D", {section_ = section});
}

// Every node of the mesh, then each member's orientation node: one unit
// along local 2 from the start of its first element, so that BEAM188's x
// axis is local 1, its z axis (the section's depth) local 2 and its y axis
// -local 3.
void WriteNodes(CurrentContext& ctx) {
  ctx.Log("(5)生成结点信息");
  ctx.Out("");
  ctx.Out("! Nodes: the joints, the points members are cut at, released ends' own nodes, masters, shell nodes");
  ScientificMemo memo;
  const std::vector<analysis::Node>& nodes = ctx.mesh.nodes;
  for (size_t n = 0; n < nodes.size(); ++n) {
    const Point3& p = nodes[n].position;
    ctx.Out("N,%D,%0.9E,%0.9E,%0.9E", {static_cast<std::int64_t>(n + 1), p.x, p.y, p.z}, memo);
  }
  ctx.lastNode = static_cast<std::int64_t>(nodes.size());
  ctx.orientationNode.assign(ctx.building.members.size(), 0);
  if (ctx.mesh.beams.empty()) return;
  ctx.Out("! Orientation nodes: one per member, its first element's start + local 2");
  std::int32_t last = kNone;
  for (const analysis::Beam& beam : ctx.mesh.beams) {
    if (beam.member == last) continue;
    last = beam.member;
    const Point3& start = nodes[static_cast<size_t>(beam.nodes[0])].position;
    const Vector3& e2 = beam.axes.axis2;
    const std::int64_t node = ++ctx.lastNode;
    ctx.orientationNode[static_cast<size_t>(beam.member)] = node;
    ctx.Out("N,%D,%0.9E,%0.9E,%0.9E", {node, start.x + e2.x, start.y + e2.y, start.z + e2.z}, memo);
  }
}

// Each member's elements, from the start of local 1, with its section, its
// section's material and its orientation node; the members the mesh leaves
// out are named.
void WriteMembers(CurrentContext& ctx) {
  ctx.Log("(6)生成框架单元");
  ctx.Out("");
  ctx.Out("! Frame members: E,node I,node J,orientation node, by member");
  const std::vector<Member>& members = ctx.building.members;
  ctx.memberElements.assign(members.size(), {});
  std::vector<Mention> omitted;
  for (const analysis::LeftOut& left : ctx.mesh.leftOut) {
    if (left.kind != analysis::SourceKind::kMember) continue;
    const Member& f = members[static_cast<size_t>(left.index)];
    omitted.push_back({f.name, f.line});
    ctx.Out("! %S: %S: no element", {Described(f), AsciiText(left.why, 100)});
  }
  std::int32_t last = kNone;
  for (const analysis::Beam& beam : ctx.mesh.beams) {
    const auto m = static_cast<size_t>(beam.member);
    if (beam.member != last) {
      last = beam.member;
      ctx.Out("! %S", {Described(members[m])});
      ctx.Attributes(1, ctx.beamMaterialNumber[static_cast<size_t>(beam.section)], 0, Number(beam.section));
      ctx.memberElements[m].first = ctx.lastElement + 1;
    }
    ++ctx.memberElements[m].count;
    ++ctx.lastElement;
    ctx.Out("E,%D,%D,%D", {CurrentContext::NodeNumber(beam.nodes[0]), CurrentContext::NodeNumber(beam.nodes[1]),
                           ctx.orientationNode[m]});
  }
  Warn(ctx, "member-not-meshed", omitted);
  std::vector<Mention> zones;
  for (const std::int32_t m : ctx.mesh.rigidZonesLeftOut) {
    const Member& f = members[static_cast<size_t>(m)];
    zones.push_back({f.name, f.line});
  }
  Warn(ctx, "rigid-zones-left-out", zones);
}

}  // namespace corvane::current
