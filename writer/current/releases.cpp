#include <string>

#include "analysis/local_axes.h"
#include "writer/current/names.h"
#include "writer/current/steps.h"

namespace corvane::current {
namespace {

constexpr std::string_view kLabels[] = {"UX", "UY", "UZ", "ROTX", "ROTY", "ROTZ"};
// CP takes up to 17 nodes a command, CE three terms; a set or equation
// with more goes on in another command of the same number.
constexpr size_t kNodesPerCp = 17;
constexpr size_t kTermsPerCe = 3;

// Equation k of the mesh is CE number k + 1.
void WriteEquation(CurrentContext& ctx, size_t k) {
  const analysis::ConstraintEquation& e = ctx.mesh.equations[k];
  const auto number = static_cast<std::int64_t>(k + 1);
  for (size_t first = 0; first < e.terms.size(); first += kTermsPerCe) {
    std::string line = Format("CE,%D,0", {number});
    for (size_t t = first; t < e.terms.size() && t < first + kTermsPerCe; ++t)
      AppendFormat(line, ",%D,%S,%0.9E",
                   {CurrentContext::NodeNumber(e.terms[t].node), kLabels[static_cast<size_t>(e.terms[t].freedom)],
                    e.terms[t].coefficient});
    ctx.Out(line);
  }
}

}  // namespace

// End releases: each released end has its own node (the mesh's), tied to
// the joint's node in the freedoms not released: by one coupled set per
// joint and freedom, holding the joint's node and every end node that
// shares it, and, for a rotation about an axis skewed to the global ones,
// by a constraint equation whose first term is the end node's, so that the
// joint's node stays free for a support or a rigid diaphragm. A member free
// in torsion at both ends would turn freely about its axis: it stays fixed
// in torsion at end I, and a warning says so.
void WriteReleases(CurrentContext& ctx) {
  const analysis::AnalysisMesh& mesh = ctx.mesh;
  std::vector<Mention> torsionKept;
  for (size_t k = 0; k < ctx.building.members.size(); ++k) {
    const Member& f = ctx.building.members[k];
    if (ctx.memberElements[k].count != 0 && analysis::ReleasesKept(f).torsionKeptAtI)
      torsionKept.push_back({f.name, f.line});
  }
  bool anyEquation = false;
  for (const analysis::ConstraintEquation& e : mesh.equations) anyEquation = anyEquation || !e.holdsSpin;
  if (mesh.couplings.empty() && !anyEquation && torsionKept.empty()) return;
  ctx.Log("(10)生成杆端释放");
  ctx.Out("");
  ctx.Out("! End releases: each released end's own node coupled to its joint's node in the freedoms not");
  ctx.Out("! released (CP, the joint's node first); about a skewed axis by CE, the end's freedom first");
  for (const Mention& m : torsionKept)
    ctx.Out("! %S: released in torsion at both ends: kept fixed in torsion at end I", {Described(m.name, m.line)});
  std::int64_t set = 0;
  for (const analysis::CoupledSet& coupled : mesh.couplings) {
    ++set;
    for (size_t first = 0; first < coupled.nodes.size(); first += kNodesPerCp) {
      std::string line = Format("CP,%D,%S", {set, kLabels[static_cast<size_t>(coupled.freedom)]});
      for (size_t n = first; n < coupled.nodes.size() && n < first + kNodesPerCp; ++n)
        AppendFormat(line, ",%D", {CurrentContext::NodeNumber(coupled.nodes[n])});
      ctx.Out(line);
    }
  }
  for (size_t k = 0; k < mesh.equations.size(); ++k)
    if (!mesh.equations[k].holdsSpin) WriteEquation(ctx, k);
  Warn(ctx, "torsion-kept-at-end-i", torsionKept);
}

// Lines of members that nothing holds against turning about their own axis
// (beams between pinned supports, say): each held against that turn at its
// first node by an equation in the node's rotations along the axis, as
// ETABS drops a freedom without stiffness and solves on; a warning names
// them.
void WriteSpinHolds(CurrentContext& ctx) {
  std::vector<Mention> held;
  for (size_t k = 0; k < ctx.mesh.equations.size(); ++k) {
    const analysis::ConstraintEquation& e = ctx.mesh.equations[k];
    if (!e.holdsSpin) continue;
    if (held.empty()) {
      ctx.Out("");
      ctx.Out("! Members that nothing holds against turning about their own axis, held against it at one node");
    }
    const Member& m = ctx.building.members[static_cast<size_t>(e.member)];
    held.push_back({m.name, m.line});
    ctx.Out("! %S and the members in line with it", {Described(m.name, m.line)});
    WriteEquation(ctx, k);
  }
  Warn(ctx, "member-spin-held", held);
}

}  // namespace corvane::current
