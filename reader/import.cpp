#include "reader/import.h"

#include "reader/modern/newer_layout.h"
#include "reader/sections.h"
#include "reader/units.h"
#include "text/format.h"

namespace corvane {
namespace {

// The layout of program version 9, read word by word at fixed positions.
void ReadVersion9Layout(ImportContext& ctx) {
  ReadStories(ctx);
  ReadMaterials(ctx);
  ReadFrameSections(ctx);
  ReadPoints(ctx);
  BuildJoints(ctx);
  ReadRestraints(ctx);
  ReadLineConnectivities(ctx);
  ReadAreaConnectivities(ctx);
  ReadShellProperties(ctx);
  ReadLineAssigns(ctx);
  ReadLineLoads(ctx);
  ReadAreaAssigns(ctx);
  ReadAreaLoads(ctx);
}

}  // namespace

void ImportE2k(Converter& converter) {
  converter.Memo1.Clear();
  converter.Memo1.Append("导入ETABS模型");
  ImportContext ctx(converter);
  const FileUnits units = ReadFileUnits(converter.InList);
  if (IsNewerLayout(converter.InList)) {
    ReadNewerLayout(ctx);
  } else {
    ReadVersion9Layout(ctx);
  }
  // The stream is always in kN and m; a file in other units is converted
  // once all its tables are read, and the log says so.
  if (!units.IsKilonewtonMetre()) {
    ConvertToKilonewtonMetre(converter.model, units);
    converter.Memo1.Append(Format("单位换算: %S, %S -> KN, M", {units.force, units.length}));
  }
  converter.Memo1.Append("");
  converter.Memo1.Append("================================================");
  converter.Memo1.Append("导入模型完成");
}

}  // namespace corvane
