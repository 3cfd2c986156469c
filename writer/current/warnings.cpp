#include "writer/current/names.h"
#include "writer/current/steps.h"

namespace corvane::current {

// "警告: 27 个框架截面没有尺寸或特性 (CoreBRB_0.50_BoltedLug 第 97 行, ...)":
// the first three records, then "..." when there are more.
void Warn(CurrentContext& ctx, std::string_view kind, const std::vector<Mention>& records, std::int32_t unnamed) {
  if (records.empty()) return;
  Warning& warning = ctx.warnings[kind];
  for (const Mention& record : records) warning.Add(LogText(record.name, 60), record.line);
  warning.count += unnamed;
  ctx.log.Append(WarningLine(warning));
}

}  // namespace corvane::current
