#include <array>
#include <cmath>
#include <optional>

#include "analysis/local_axes.h"
#include "writer/current/names.h"
#include "writer/current/steps.h"

namespace corvane::current {
namespace {

constexpr std::string_view kTranslations[] = {"UX", "UY", "UZ"};
constexpr std::string_view kRotations[] = {"ROTX", "ROTY", "ROTZ"};
constexpr std::string_view kReleases[] = {"T", "M2", "M3"};

using analysis::AnyReleased;
using analysis::LocalAxes;

// One released end of a member's line: the element of the line at the
// joint's node gets a new node at the same place instead, coupled to the
// joint's node in the translations and in the rotations about the local
// axes that are not released. A rotation about an axis along a global one
// is coupled by CP in that freedom; about a skewed axis by a constraint
// equation with the axis's direction cosines, its first term a freedom of
// the new node that no other equation of the end removes (see
// analysis::RotationTies).
void WriteEnd(CurrentContext& ctx, std::int64_t line, std::int32_t joint, const EndReleases& released,
              const LocalAxes& axes, const std::string& described, std::string_view end) {
  std::string names;
  for (size_t r = 0; r < 3; ++r)
    if (released[r]) names += Format(" %S", {kReleases[r]});
  ctx.Out("! %S end %S at keypoint %D: released in%S", {described, end, Number(joint), names});
  ctx.jointCoupled.resize(ctx.building.joints.size(), false);
  ctx.jointCoupled[static_cast<size_t>(joint)] = true;
  ctx.Out("LSEL,S,LINE,,%D", {line});
  ctx.Out("ESLL,S");
  ctx.Out("KSEL,S,KP,,%D", {Number(joint)});
  ctx.Out("NSLK,S");
  ctx.Out("ESLN,R,0");
  ctx.Out("*GET,CVN,NODE,0,NUM,MAX");
  ctx.Out("*GET,CVE,ELEM,0,NUM,MAX");
  ctx.Out("*GET,CVD,NODE,0,NUM,MAXD");
  ctx.Out("CVD=CVD+1");
  const Point3 p = ctx.JointPoint(joint);
  ctx.Out("N,CVD,%0.6E,%0.6E,%0.6E", {p.x, p.y, p.z});
  ctx.Out("CVI=NELEM(CVE,1)");
  ctx.Out("*IF,CVI,EQ,CVN,THEN");
  // The negative starting place moves the node only: a positive one also
  // resets the element's type, material and section to the current ones.
  ctx.Out("EMODIF,CVE,-1,CVD");
  ctx.Out("*ELSE");
  ctx.Out("EMODIF,CVE,-2,CVD");
  ctx.Out("*ENDIF");
  for (std::string_view label : kTranslations) ctx.Out("CP,NEXT,%S,CVN,CVD", {label});
  for (const analysis::RotationTie& tie : analysis::RotationTies(released, axes)) {
    const std::array<double, 3>& c = tie.cosines;
    if (tie.alongPivot) {
      ctx.Out("CP,NEXT,%S,CVN,CVD", {kRotations[tie.pivot]});
      continue;
    }
    std::string newTerms = Format("CE,NEXT,0,CVD,%S,%0.6E", {kRotations[tie.pivot], c[tie.pivot]});
    std::string jointTerms = "CE,HIGH,0";
    for (size_t g = 0; g < 3; ++g) {
      if (c[g] == 0) continue;
      if (g != tie.pivot) newTerms += Format(",CVD,%S,%0.6E", {kRotations[g], c[g]});
      jointTerms += Format(",CVN,%S,%0.6E", {kRotations[g], -c[g]});
    }
    ctx.Out(newTerms);
    ctx.Out(jointTerms);
  }
}

}  // namespace

// End releases, on the meshed model: each released end of a member with a
// line, as WriteEnd gives it, the ends as the building keeps them (end I at
// jointI). A member free in torsion at both ends would turn freely about
// its axis: it stays fixed in torsion at end I, and a warning says so.
void WriteReleases(CurrentContext& ctx) {
  const std::vector<Member>& members = ctx.building.members;
  bool any = false;
  for (size_t k = 0; k < members.size() && !any; ++k)
    any = ctx.memberLine[k] != 0 && (AnyReleased(members[k].releasesAtI) || AnyReleased(members[k].releasesAtJ));
  if (!any) return;
  ctx.Log("(10)生成杆端释放");
  ctx.Out("");
  ctx.Out("! End releases: a coincident node at the released end  CP/CE in the freedoms not released");
  std::vector<Mention> torsionKept;
  for (size_t k = 0; k < members.size(); ++k) {
    const Member& f = members[k];
    if (ctx.memberLine[k] == 0 || !(AnyReleased(f.releasesAtI) || AnyReleased(f.releasesAtJ))) continue;
    const std::optional<LocalAxes> axes = analysis::JointLineAxes(ctx.building, f);
    if (!axes) continue;  // a member with a line has them
    const analysis::KeptReleases kept = analysis::ReleasesKept(f);
    if (kept.torsionKeptAtI) {
      torsionKept.push_back({f.name, f.line});
      ctx.Out("! %S: released in torsion at both ends: kept fixed in torsion at end I", {Described(f)});
    }
    if (AnyReleased(kept.atI)) WriteEnd(ctx, ctx.memberLine[k], f.jointI, kept.atI, *axes, Described(f), "I");
    if (AnyReleased(kept.atJ)) WriteEnd(ctx, ctx.memberLine[k], f.jointJ, kept.atJ, *axes, Described(f), "J");
  }
  ctx.Out("ALLSEL");
  Warn(ctx, "torsion-kept-at-end-i", torsionKept);
}

}  // namespace corvane::current
