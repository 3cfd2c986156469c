#include <map>
#include <utility>

#include "writer/current/names.h"
#include "writer/current/steps.h"

namespace corvane::current {
namespace {

constexpr std::int32_t kMasterType = 9;
// The master's mass in each direction, in t: one gram, nothing beside a
// story's tonnes. Not none: a mass element whose every constant is zero
// is one the analysis may refuse as empty, and one gram can do no harm.
constexpr double kMasterMass = 1e-6;

// The assign that decides each joint's diaphragm: a point assign decides
// over any area assign (a point assigned "DISCONNECTED" leaves the slab's
// diaphragm), and among assigns of one kind the last in the file does. kNone for
// a joint no assign names.
std::vector<std::int32_t> DecidingAssigns(const Building& b) {
  std::vector<std::int32_t> deciding(b.joints.size(), kNone);
  for (const bool byArea : {true, false}) {
    for (size_t k = 0; k < b.diaphragmAssigns.size(); ++k) {
      const DiaphragmAssign& a = b.diaphragmAssigns[k];
      if (a.byArea == byArea && a.joint != kNone) deciding[static_cast<size_t>(a.joint)] = static_cast<std::int32_t>(k);
    }
  }
  return deciding;
}

// Whether a support restrains the joint in a freedom the tie takes (UX, UY
// or RZ): a DK there and a constraint equation on the same freedom would
// fight. A support in UZ, RX or RY only leaves the joint in the diaphragm.
std::vector<bool> HeldInPlan(const Building& b) {
  std::vector<bool> held(b.joints.size(), false);
  for (const Support& s : b.supports)
    if (s.joint != kNone && (s.restrained[0] || s.restrained[1] || s.restrained[5]))
      held[static_cast<size_t>(s.joint)] = true;
  return held;
}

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

struct Tie {
  std::vector<std::int32_t> joints;  // with a keypoint, ascending
  std::int32_t held = 0;             // left out: held by a support or coupled
  std::int32_t withoutElement = 0;   // no element ends there: no node to tie
};

// One diaphragm on one story: a master keypoint at the centroid of the tied
// joints, meshed as a MASS21 element so that its node has all six freedoms,
// fixed in UZ, ROTX and ROTY (nothing else holds it there), then one CERIG
// over the tied joints' nodes in UX, UY and ROTZ. The centroid, not the
// story's centre of mass: the tie is rigid, so where the master stands
// changes no displacement of the joints, only where the master's own
// results are read; the centroid lies inside the story's plan and needs no
// masses.
void WriteTie(CurrentContext& ctx, std::int32_t story, const Diaphragm& d, const Tie& tie, std::int64_t real) {
  const Building& b = ctx.building;
  std::string line = Format("! %S on story %S: ", {AsciiText(d.name), AsciiText(b.stories[static_cast<size_t>(story)].name)});
  const auto tied = static_cast<std::int32_t>(tie.joints.size());
  line += tied == 0 ? "no joint to tie" : tied == 1 ? "1 joint: nothing to tie" : Format("%D joints tied", {tied});
  if (tie.held != 0) line += Format(", %D held by a support or a released end", {tie.held});
  if (tie.withoutElement != 0) line += Format(", %D without an element", {tie.withoutElement});
  ctx.Out(line);
  if (tied < 2) return;
  double x = 0, y = 0;
  for (const std::int32_t j : tie.joints) {
    x += b.joints[static_cast<size_t>(j)].x;
    y += b.joints[static_cast<size_t>(j)].y;
  }
  const auto count = static_cast<double>(tie.joints.size());
  const std::int64_t master = ++ctx.lastKeypoint;
  ctx.Out("K,%D,%0.6E,%0.6E,%0.6E", {master, x / count, y / count, b.stories[static_cast<size_t>(story)].elevation});
  ctx.Out("KSEL,S,KP,,%D", {master});
  ctx.Out("KATT,,%D,%D", {real, kMasterType});
  ctx.Out("KMESH,%D", {master});
  ctx.Out("NSLK,S");
  ctx.Out("*GET,CDM,NODE,0,NUM,MAX");
  for (std::string_view label : {"UZ", "ROTX", "ROTY"}) ctx.Out("D,CDM,%S", {label});
  ctx.Out("KSEL,S,KP,,%D", {Number(tie.joints.front())});
  for (size_t k = 1; k < tie.joints.size(); ++k) ctx.Out("KSEL,A,KP,,%D", {Number(tie.joints[k])});
  ctx.Out("NSLK,S");
  ctx.Out("CERIG,CDM,ALL,UX,UY,ROTZ");
}

}  // namespace

// Rigid diaphragms, on the meshed model: the joints each rigid diaphragm
// takes on each story, grouped by the assign that decides each joint, tied
// as WriteTie gives it, story after story from the lowest up. A joint is
// left out, and a warning says so, when a support holds it in plan or a
// released end couples its node (its freedoms are then in CP/CE sets
// already); a spring's ground keypoint is no joint and never tied. A
// semi-rigid diaphragm is left out with a warning: the slab's own shells
// carry it. Written for a building with assigns that name a diaphragm.
void WriteDiaphragms(CurrentContext& ctx) {
  const Building& b = ctx.building;
  bool named = false;  // some assign names a diaphragm, not "DISCONNECTED"
  for (const DiaphragmAssign& a : b.diaphragmAssigns) named = named || !a.disconnected;
  if (!named) return;
  ctx.Log("(11)生成刚性隔板");
  ctx.Out("");
  ctx.Out("! Rigid diaphragms: per story the joints' nodes tied in plan (UX UY ROTZ) by CERIG to a master node");
  WarnAssigns(ctx);
  const std::vector<std::int32_t> deciding = DecidingAssigns(b);
  const std::vector<bool> held = HeldInPlan(b);
  std::map<std::pair<std::int32_t, std::int32_t>, Tie> ties;  // by story, then diaphragm
  std::vector<bool> semiRigidNamed(b.diaphragmDefinitions.size(), false);
  std::vector<Mention> semiRigid, leftOut;
  for (size_t j = 0; j < deciding.size(); ++j) {
    if (deciding[j] == kNone) continue;
    const DiaphragmAssign& a = b.diaphragmAssigns[static_cast<size_t>(deciding[j])];
    if (a.diaphragm == kNone) continue;
    const auto d = static_cast<size_t>(a.diaphragm);
    if (!b.diaphragmDefinitions[d].rigid) {
      if (!semiRigidNamed[d]) semiRigid.push_back({b.diaphragmDefinitions[d].name, b.diaphragmDefinitions[d].line});
      semiRigidNamed[d] = true;
      continue;
    }
    Tie& tie = ties[{a.story, a.diaphragm}];
    if (!b.joints[j].connected) {
      ++tie.withoutElement;
    } else if (held[j] || (j < ctx.jointCoupled.size() && ctx.jointCoupled[j])) {
      ++tie.held;
      leftOut.push_back({b.points[j % b.points.size()].name, a.line});
    } else {
      tie.joints.push_back(static_cast<std::int32_t>(j));
    }
  }
  bool any = false;
  for (const auto& [key, tie] : ties) any = any || tie.joints.size() >= 2;
  std::int64_t real = 0;
  if (any) {
    real = ++ctx.lastRealSet;
    ctx.Out("ET,%D,MASS21  ! master nodes", {kMasterType});
    ctx.Out("R,%D,%0.6E,%0.6E,%0.6E  ! master: 1 g in UX UY UZ", {real, kMasterMass, kMasterMass, kMasterMass});
  }
  for (const auto& [key, tie] : ties)
    WriteTie(ctx, key.first, b.diaphragmDefinitions[static_cast<size_t>(key.second)], tie, real);
  if (any) ctx.Out("ALLSEL");
  Warn(ctx, "diaphragm-joint-held", leftOut);
  Warn(ctx, "diaphragm-semirigid", semiRigid);
}

}  // namespace corvane::current
