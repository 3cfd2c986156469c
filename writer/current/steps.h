#pragma once
// The blocks of the current-element stream, each appending its commands in
// the order the stream runs them. Numbering in the stream: element type 1
// is BEAM188 and 2 SHELL181; material, keypoint and frame section numbers
// are those of the legacy stream (Number() of the index); shell property k
// is section frameSections.size() + Number(k); the orientation keypoint of
// member k is joints.size() + Number(k). Springs: element types 3 to 8
// are COMBIN14 in UX, UY, UZ, ROTX, ROTY, ROTZ; real sets from 2 hold their
// stiffnesses (set 1, which lines and areas take by default, stays
// undefined); each spring element has a ground keypoint of its own after
// the orientation keypoints. Element type 9 is MASS21 for the diaphragms'
// master nodes, 10 MASS21 for the point masses. Keypoints and real sets
// beyond these are numbered on from CurrentContext's last ones.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/local_axes.h"
#include "writer/export.h"
#include "text/warning.h"
#include "writer/steps.h"

namespace corvane::current {

struct CurrentContext : ExportContext {
  CurrentContext(const Building& b, const StreamOptions& o, LogSink& l)
      : ExportContext(b, l),
        options(o),
        lastKeypoint(static_cast<std::int64_t>(b.joints.size()) + static_cast<std::int64_t>(b.members.size())) {}

  const StreamOptions& options;
  // Whether frame section k has a SECTYPE (WriteBeamSections fills it).
  std::vector<bool> beamSectionWritten;
  // Whether shell property k has a SECTYPE (WriteShellSections fills it).
  std::vector<bool> shellSectionWritten;
  // The material of shell property k, found by its name as the import finds
  // it (the last material of that name), or kNone.
  std::vector<std::int32_t> shellMaterial;
  // The lines the stream has drawn so far, numbered from 1 in order.
  std::int64_t linesDrawn = 0;
  // The line of member k, 0 when it has none (WriteMembers fills it).
  std::vector<std::int64_t> memberLine;
  // The area of shell k, 0 when it has none (WriteShells fills it).
  std::vector<std::int64_t> shellArea;
  // The real sets of the point masses, first to last (WriteMasses fills
  // them; 0 when there are none).
  std::int64_t firstMassSet = 0, lastMassSet = 0;
  // The highest keypoint number and real set number given so far: blocks
  // that add keypoints or real sets take the next ones. Keypoints from 1 to
  // joints.size() + members.size() are the joints' and the orientation
  // keypoints; real set 1 is the one lines and areas take by default and
  // stays undefined.
  std::int64_t lastKeypoint;
  std::int64_t lastRealSet = 1;
  // Whether joint k's node is coupled (CP/CE) to a released end's new node
  // (WriteReleases fills it; empty when there are none).
  std::vector<bool> jointCoupled;
  // What the blocks could not write, as their warning lines said it.
  Warnings warnings;

  std::int64_t ShellSectionNumber(std::int32_t property) const {
    return static_cast<std::int64_t>(building.frameSections.size()) + Number(property);
  }
  Point3 JointPoint(std::int32_t joint) const {
    const Joint& j = building.joints[static_cast<size_t>(joint)];
    return {j.x, j.y, j.z};
  }
  std::int64_t OrientationKeypoint(std::int32_t member) const {
    return static_cast<std::int64_t>(building.joints.size()) + Number(member);
  }
};

// Why the stream gives a member no element, or "" when it gives one;
// `sectionWritten` tells for each frame section whether it has a SECTYPE.
std::string_view MemberOmission(const Building& building, const std::vector<bool>& sectionWritten,
                                const Member& member, const std::optional<analysis::LocalAxes>& axes);
// Why the stream gives a shell no element, or "" when it gives one;
// `sectionWritten` tells for each shell property whether it has a SECTYPE.
std::string_view ShellOmission(const std::vector<bool>& sectionWritten, const Shell& shell);
// The material of a shell property, found by its name as the import finds
// names (the last material of that name), or kNone; and whether the
// property gets a SECTYPE: a thickness above 0 and a material (its
// ShellMaterialOf).
std::int32_t ShellMaterialOf(const Building& building, const ShellProperty& property);
bool ShellSectionWritable(const ShellProperty& property, std::int32_t material);

void WriteMaterials(CurrentContext& ctx);
void WriteBeamSections(CurrentContext& ctx);
void WriteShellSections(CurrentContext& ctx);
void WriteKeypoints(CurrentContext& ctx);
void WriteMembers(CurrentContext& ctx);
void WriteShells(CurrentContext& ctx);
void WriteSupports(CurrentContext& ctx);
void WriteSprings(CurrentContext& ctx);
void WriteReleases(CurrentContext& ctx);
void WriteDiaphragms(CurrentContext& ctx);
void WriteLoadSteps(CurrentContext& ctx);
void WriteMasses(CurrentContext& ctx);
// After the model is finished: the commands that solve the load steps and
// combine them, run only when the user sets a parameter.
void WriteSolveBlock(CurrentContext& ctx);

// A record named in a warning: its name and the line of the file it is on
// (0 when the record does not keep it).
struct Mention {
  std::string_view name;
  std::int32_t line = 0;
};

// Records `records` as a warning of `kind` (one of text/warning.cpp's kinds)
// and logs its line at once: "警告: " with the count, what they are, and the
// first few of them; nothing when there are none.
// `unnamed` more records of the kind count without being named.
void Warn(CurrentContext& ctx, std::string_view kind, const std::vector<Mention>& records, std::int32_t unnamed = 0);

}  // namespace corvane::current
