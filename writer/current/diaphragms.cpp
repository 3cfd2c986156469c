#include <map>
#include <utility>

#include "analysis/diaphragms.h"
#include "writer/current/names.h"
#include "writer/current/steps.h"

namespace corvane::current {
namespace {

constexpr std::int32_t kMasterType = 9;
// The master's mass in each direction, in t: one gram, nothing beside a
// story's tonnes. Not none: a mass element whose every constant is zero
// is one the analysis may refuse as empty, and one gram can do no harm.
constexpr double kMasterMass = 1e-6;

// The warnings of the assigns themselves: a diaphragm the file does not
// define, a point or story it does not have. An area assign's records share
// its line: named once.
void WarnAssigns(CurrentContext& ctx) {
  std::vector<Mention> unknown, withoutJoint;
  std::int32_t lastLine = -1;
  for (const DiaphragmAssign& a : ctx.building.diaphragmAssigns) {
    if (a.line == lastLine) continue;
    lastLine = a.line;
    if (a.names == kNone) continue;
    const DiaphragmAssignNames& names = ctx.building.unresolvedDiaphragmNames[static_cast<size_t>(a.names)];
    if (a.diaphragm == kNone) {
      unknown.push_back({names.objectName, a.line});
      ctx.Out("! %S (line %D): diaphragm %S not defined",
              {AsciiText(names.objectName), a.line, AsciiText(names.diaphragmName)});
    } else if (a.joint == kNone) {
      withoutJoint.push_back({names.objectName, a.line});
    }
  }
  Warn(ctx, "diaphragm-unknown", unknown);
  Warn(ctx, "diaphragm-without-joint", withoutJoint);
}

// One story's diaphragm: a comment with its counts; for a tie of two joints
// or more, its master's MASS21 element, the master held in UZ, ROTX and
// ROTY (nothing else holds it there), and one CERIG a tied node, in UX, UY
// and, unless the node is a released end free to turn about Z, ROTZ.
void WriteTie(CurrentContext& ctx, const analysis::RigidTie& tie, std::int64_t real) {
  const Building& b = ctx.building;
  const Diaphragm& d = b.diaphragmDefinitions[static_cast<size_t>(tie.diaphragm)];
  std::string line = Format("! %S on story %S: ", {AsciiText(d.name), AsciiText(b.stories[static_cast<size_t>(tie.story)].name)});
  const std::int32_t tied = tie.joints;
  line += tied == 0 ? "no joint to tie" : tied == 1 ? "1 joint: nothing to tie" : Format("%D joints tied", {tied});
  const auto ends = static_cast<std::int64_t>(tie.nodes.size()) - (tied >= 2 ? tied : 0);
  if (ends > 0) line += Format(" with %D released ends at them", {ends});
  if (!tie.heldAssigns.empty())
    line += Format(", %D held by a support", {static_cast<std::int64_t>(tie.heldAssigns.size())});
  if (tie.withoutNode != 0) line += Format(", %D without an element", {tie.withoutNode});
  ctx.Out(line);
  if (tie.master == kNone) return;
  if (!tie.ux && !tie.uy && !tie.rz) {
    ctx.Out("! nothing to tie: the model uses none of UX, UY and ROTZ");
    return;
  }
  const std::int64_t master = CurrentContext::NodeNumber(tie.master);
  ctx.Attributes(kMasterType, 0, real, 0);
  ++ctx.lastElement;
  ctx.Out("E,%D", {master});
  for (const analysis::TiedNode& node : tie.nodes) {
    std::string cerig = Format("CERIG,%D,%D", {master, CurrentContext::NodeNumber(node.node)});
    if (tie.ux) cerig += ",UX";
    if (tie.uy) cerig += ",UY";
    if (tie.rz && node.turns) cerig += ",ROTZ";
    ctx.Out(cerig);
  }
}

}  // namespace

// Rigid diaphragms: each story's rigid diaphragm tied to its master as the
// mesh ties it (analysis::TieRigidDiaphragms), story after story from the
// lowest up. A joint a support holds in plan is left out, and a warning
// says so. A semi-rigid diaphragm is left out with a warning: the slab's
// own shells carry it. Written for a building with assigns that name a
// diaphragm.
void WriteDiaphragms(CurrentContext& ctx) {
  const Building& b = ctx.building;
  bool named = false;  // some assign names a diaphragm, not "DISCONNECTED"
  for (const DiaphragmAssign& a : b.diaphragmAssigns) named = named || !a.disconnected;
  if (!named) return;
  ctx.Log("(11)生成刚性隔板");
  ctx.Out("");
  ctx.Out("! Rigid diaphragms: per story the joints' nodes tied in plan (UX UY ROTZ) by CERIG to a master node");
  WarnAssigns(ctx);
  const std::vector<std::int32_t> deciding = analysis::DecidingDiaphragmAssigns(b);
  std::vector<bool> semiRigidNamed(b.diaphragmDefinitions.size(), false);
  std::vector<Mention> semiRigid, leftOut;
  for (size_t j = 0; j < deciding.size(); ++j) {
    if (deciding[j] == kNone) continue;
    const DiaphragmAssign& a = b.diaphragmAssigns[static_cast<size_t>(deciding[j])];
    if (a.diaphragm == kNone) continue;
    const auto d = static_cast<size_t>(a.diaphragm);
    if (!b.diaphragmDefinitions[d].rigid && !semiRigidNamed[d]) {
      semiRigid.push_back({b.diaphragmDefinitions[d].name, b.diaphragmDefinitions[d].line});
      semiRigidNamed[d] = true;
    }
  }
  bool any = false;
  for (const analysis::RigidTie& tie : ctx.mesh.rigidTies) {
    any = any || tie.master != kNone;
    for (const std::int32_t assign : tie.heldAssigns) {
      const DiaphragmAssign& a = b.diaphragmAssigns[static_cast<size_t>(assign)];
      leftOut.push_back({b.points[static_cast<size_t>(a.joint) % b.points.size()].name, a.line});
    }
  }
  std::int64_t real = 0;
  if (any) {
    real = ++ctx.lastRealSet;
    ctx.Out("ET,%D,MASS21  ! master nodes", {kMasterType});
    ctx.Out("R,%D,%0.6E,%0.6E,%0.6E  ! master: 1 g in UX UY UZ", {real, kMasterMass, kMasterMass, kMasterMass});
  }
  for (const analysis::RigidTie& tie : ctx.mesh.rigidTies) WriteTie(ctx, tie, real);
  Warn(ctx, "diaphragm-joint-held", leftOut);
  Warn(ctx, "diaphragm-semirigid", semiRigid);
}

}  // namespace corvane::current
