#include "reader/import.h"

#include "reader/linker.h"
#include "reader/modern/newer_layout.h"
#include "reader/sections.h"
#include "reader/units.h"
#include "reader/version9/reader.h"
#include "text/format.h"

namespace corvane {
namespace {

void ReadVersion9Layout(const Lines& lines, Linker& link) {
  version9::Reader r(lines, link);
  ReadSectionsInOrder(r);
}

}  // namespace

Building ImportModel(const Lines& lines, LogSink& log) {
  log.Append("导入ETABS模型");
  const FileUnits units = ReadFileUnits(lines);
  const bool newer = IsNewerLayout(lines);
  Linker link(newer ? FileLayout::kNewer : FileLayout::kVersion9, log);
  if (newer) {
    ReadNewerLayout(lines, link, units);
  } else {
    ReadVersion9Layout(lines, link);
  }
  Building building = std::move(link.building());
  // The stream is always in kN and m; a file in other units is converted
  // once it is read, and the log says so.
  if (!units.IsKilonewtonMetre()) {
    ConvertToKilonewtonMetre(building, units);
    log.Append(Format("单位换算: %S, %S -> KN, M", {units.force, units.length}));
  }
  log.Append("");
  log.Append("================================================");
  log.Append("导入模型完成");
  return building;
}

}  // namespace corvane
