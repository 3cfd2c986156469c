#include "reader/version9/reader.h"

#include <vector>

namespace corvane::version9 {

Reader::Reader(const Lines& fileLines, Linker& linker, bool ahead)
    : lines(fileLines), link(linker), marks(SectionMarks(fileLines, ahead ? 2 : 1)) {
  if (!ahead) return;
  std::vector<LinesAhead::Range> ranges;
  Scanner finder;
  for (const TableAhead& table : kTablesAhead) {
    finder.FindSection(lines, table.header, marks);
    // Lines 1 to L of the section as its reader takes them.
    if (finder.SecEnd - finder.SecHead - 1 > 0)
      ranges.push_back({static_cast<size_t>(finder.SecHead) + 1, static_cast<size_t>(finder.SecEnd), table.kind});
  }
  ahead_ = std::make_unique<LinesAhead>(lines, ranges);
}

}  // namespace corvane::version9
