#include "text/format.h"
#include "writer/current/names.h"
#include "writer/current/steps.h"

namespace corvane::current {

// "警告: 27 个框架截面没有尺寸或特性 (CoreBRB_0.50_BoltedLug 第 97 行, ...)":
// the first three records, then "..." when there are more.
void Warn(LogSink& log, std::string_view what, const std::vector<Mention>& records) {
  static constexpr size_t kNamed = 3;
  if (records.empty()) return;
  std::string line = Format("警告: %D 个%S (", {static_cast<long long>(records.size()), what});
  for (size_t k = 0; k < records.size() && k < kNamed; ++k) {
    if (k > 0) line += ", ";
    line += LogText(records[k].name, 60);
    if (records[k].line > 0) line += Format(" 第 %D 行", {records[k].line});
  }
  if (records.size() > kNamed) line += ", ...";
  line += ")";
  log.Append(line);
}

}  // namespace corvane::current
