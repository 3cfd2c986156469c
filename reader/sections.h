#pragma once
// The reader sections of the import, in the order the import runs them.
#include <cstdint>
#include <string_view>

#include "model/converter.h"
#include "reader/lookup.h"
#include "text/numbers.h"

namespace corvane {

struct ImportContext {
  explicit ImportContext(Converter& c) : cv(c), m(c.model), scan(c.scan), lines(c.InList) {}

  Converter& cv;
  Model& m;
  Scanner& scan;
  const Lines& lines;
  JointIndex joints;  // built once the joints exist

  // Locates a section; returns L, the lines from the header down to the
  // first empty line after it, not counting that line.
  std::int32_t Find(std::string_view header) {
    scan.FindSection(lines, header);
    return scan.SecEnd - scan.SecHead;
  }
  // Splits line SecHead + i of the section.
  void Split(std::int32_t i) { scan.SplitLine(lines[static_cast<size_t>(scan.SecHead + i)]); }
  // Empties words 1 to 40 and splits line SecHead + i.
  void SplitClean(std::int32_t i) {
    scan.SplitLine(lines[static_cast<size_t>(scan.SecHead + i)], 40);
  }
  // A view, so that a comparison with a literal looks at the length first.
  std::string_view Word(int k) const { return scan.Word(k); }
  void Log(std::string_view line) { cv.Memo1.Append(line); }
};

void ReadStories(ImportContext& ctx);
void ReadMaterials(ImportContext& ctx);
void ReadFrameSections(ImportContext& ctx);
void ReadPoints(ImportContext& ctx);
void BuildJoints(ImportContext& ctx);
void ReadRestraints(ImportContext& ctx);
void ReadLineConnectivities(ImportContext& ctx);
void ReadAreaConnectivities(ImportContext& ctx);
void ReadShellProperties(ImportContext& ctx);
void ReadLineAssigns(ImportContext& ctx);
void ReadLineLoads(ImportContext& ctx);
void ReadAreaAssigns(ImportContext& ctx);
void ReadAreaLoads(ImportContext& ctx);

// Copies frame section `index` into a member and finds the section's
// material by name.
void TakeSection(const NameIndex& materials, NameIndex::Hint& material, const tframesec& section,
                 std::int32_t index, tframe& f);

// Index of the stories 0 (base) to NSTORY by name.
NameIndex IndexStories(const Model& m);

}  // namespace corvane
