#include "analysis/local_axes.h"
#include "writer/current/sections.h"
#include "writer/current/steps.h"

namespace corvane {

std::vector<bool> MembersWithElements(const Building& b, ElementSet elements) {
  std::vector<bool> written(b.members.size(), false);
  if (elements == ElementSet::kLegacy) {
    for (size_t k = 0; k < b.members.size(); ++k) {
      const Member& m = b.members[k];
      written[k] = HasLine(m) && m.section != kNone &&
                   HasSectionData(b.frameSections[static_cast<size_t>(m.section)].shape);
    }
    return written;
  }
  std::vector<bool> sectionWritten(b.frameSections.size(), false);
  for (size_t k = 0; k < b.frameSections.size(); ++k)
    sectionWritten[k] = current::BeamSectionOf(b.frameSections[k]).has_value();
  for (size_t k = 0; k < b.members.size(); ++k) {
    const Member& m = b.members[k];
    written[k] = current::MemberOmission(b, sectionWritten, m, analysis::JointLineAxes(b, m)).empty();
  }
  return written;
}

std::vector<bool> ShellsWithElements(const Building& b, ElementSet elements) {
  std::vector<bool> written(b.shells.size(), false);
  if (elements == ElementSet::kLegacy) {
    for (size_t k = 0; k < b.shells.size(); ++k) written[k] = HasArea(b.shells[k]);
    return written;
  }
  std::vector<bool> sectionWritten(b.shellProperties.size(), false);
  for (size_t k = 0; k < b.shellProperties.size(); ++k)
    sectionWritten[k] = current::ShellSectionWritable(b.shellProperties[k], current::ShellMaterialOf(b, b.shellProperties[k]));
  for (size_t k = 0; k < b.shells.size(); ++k)
    written[k] = current::ShellOmission(sectionWritten, b.shells[k]).empty();
  return written;
}

}  // namespace corvane
