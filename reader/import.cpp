#include "reader/import.h"

#include "reader/sections.h"

namespace corvane {

void ImportE2k(Converter& converter) {
  converter.Memo1.Clear();
  converter.Memo1.Append("导入ETABS模型");
  ImportContext ctx(converter);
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
  converter.Memo1.Append("");
  converter.Memo1.Append("================================================");
  converter.Memo1.Append("导入模型完成");
}

}  // namespace corvane
