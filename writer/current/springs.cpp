#include "analysis/mesh.h"

#include "writer/current/names.h"
#include "writer/current/steps.h"

namespace corvane::current {
namespace {

constexpr std::string_view kLabels[] = {"UX", "UY", "UZ", "ROTX", "ROTY", "ROTZ"};
constexpr std::int32_t kFirstSpringType = 3;

// A stiffness a COMBIN14 element takes, as the analysis mesh's springs.
bool Written(double stiffness) { return analysis::IsSpringStiffness(stiffness); }

// Why a spring assign gets no element at all, or "" when it may.
std::string_view Omission(const CurrentContext& ctx, const PointSpring& s) {
  if (s.joint == kNone || !ctx.building.joints[static_cast<size_t>(s.joint)].connected)
    return "no element ends at its joint";
  if (s.property == kNone) return "no spring property of that name";
  return "";
}

}  // namespace

// Supports and springs, the springs: for each spring assign on a joint with
// a keypoint, one COMBIN14 element per freedom of its property with a
// stiffness, as the solid model gives it: a ground keypoint 1.0 below the
// joint, a line from the joint's keypoint to it with the type of that
// freedom (KEYOPT(2) 1 to 6: a spring along one nodal direction, so that the
// line's own direction does not matter) and the real set of that stiffness,
// meshed as one element, and the ground keypoint fixed in every freedom.
// Element types and real sets are defined first, for the freedoms and
// properties the springs use. Written for a building with spring assigns.
void WriteSprings(CurrentContext& ctx) {
  ctx.Log("(9)生成节点弹簧");
  ctx.Out("");
  ctx.Out("! Springs to ground: COMBIN14 per freedom  line from the joint to a fixed ground keypoint");
  const Building& b = ctx.building;
  // The real set of each property's stiffness in each freedom, 0 when no
  // element takes it; the freedoms some element takes.
  std::vector<std::array<std::int64_t, 6>> reals(b.springProperties.size());
  std::array<bool, 6> typeUsed{};
  std::int64_t nextReal = ctx.lastRealSet + 1;
  for (const PointSpring& s : b.pointSprings) {
    if (!Omission(ctx, s).empty()) continue;
    const auto p = static_cast<size_t>(s.property);
    for (size_t f = 0; f < 6; ++f) {
      if (!Written(b.springProperties[p].stiffness[f]) || reals[p][f] != 0) continue;
      reals[p][f] = nextReal++;
      typeUsed[f] = true;
    }
  }
  for (size_t f = 0; f < 6; ++f) {
    if (!typeUsed[f]) continue;
    const auto type = kFirstSpringType + static_cast<std::int32_t>(f);
    ctx.Out("ET,%D,COMBIN14  ! spring in %S", {type, kLabels[f]});
    ctx.Out("KEYOPT,%D,2,%D", {type, static_cast<std::int32_t>(f + 1)});
  }
  for (size_t p = 0; p < reals.size(); ++p)
    for (size_t f = 0; f < 6; ++f)
      if (reals[p][f] != 0)
        ctx.Out("R,%D,%0.6E  ! %S %S", {reals[p][f], b.springProperties[p].stiffness[f],
                                        AsciiText(b.springProperties[p].name), kLabels[f]});

  std::vector<Mention> omitted;
  ctx.lastRealSet = nextReal - 1;
  std::int64_t& ground = ctx.lastKeypoint;
  for (const PointSpring& s : b.pointSprings) {
    if (const std::string_view why = Omission(ctx, s); !why.empty()) {
      omitted.push_back({s.pointName, s.line});
      ctx.Out("! spring at %S: %S: no element", {Described(s.pointName, s.line), why});
      continue;
    }
    const auto p = static_cast<size_t>(s.property);
    const SpringProperty& property = b.springProperties[p];
    const Joint& joint = b.joints[static_cast<size_t>(s.joint)];
    bool misread = false;
    for (size_t f = 0; f < 6; ++f) {
      const double k = property.stiffness[f];
      if (k == 0) continue;
      if (!Written(k)) {
        misread = true;
        ctx.Out("! spring at %S: %S stiffness not above 0: no element", {Described(s.pointName, s.line), kLabels[f]});
        continue;
      }
      ++ground;
      const std::int64_t line = ++ctx.linesDrawn;
      ctx.Out("K,%D,%0.6E,%0.6E,%0.6E", {ground, joint.x, joint.y, joint.z - 1.0});
      ctx.Out("L,%D,%D  ! spring at %S %S", {Number(s.joint), ground, Described(s.pointName, s.line), kLabels[f]});
      ctx.Out("LSEL,S,LINE,,%D", {line});
      ctx.Out("LATT,,%D,%D", {reals[p][f], kFirstSpringType + static_cast<std::int32_t>(f)});
      ctx.Out("LESIZE,%D,,,1", {line});
      ctx.Out("LMESH,%D", {line});
      ctx.Out("DK,%D,ALL", {ground});
    }
    if (misread) omitted.push_back({s.pointName, s.line});
  }
  Warn(ctx, "springs-not-meshed", omitted);
}

}  // namespace corvane::current
