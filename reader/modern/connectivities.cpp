#include <algorithm>

#include "reader/modern/reader.h"
#include "text/format.h"

namespace corvane::newer {
namespace {

// How many stories below the assigned story a point of a line or an area
// lies: the number the file gives, or the older layout's rule when it gives
// none.
std::int32_t DropOf(std::string_view word, bool quoted, std::int32_t otherwise) {
  if (quoted || !LooksNumeric(word)) return otherwise;
  return ReadWholeNumber(word);
}

}  // namespace

// LINE "name" KIND "first point" "second point" stories: the first point
// lies that many stories below the story the line is assigned on (1 for a
// column or brace that spans one story, 0 for a beam), the second on it.
void ReadLineConnectivities(Reader& r) {
  Model& m = r.m;
  const Body body = r.Find("$ LINE CONNECTIVITIES");
  m.LineTab.SetLength(static_cast<long long>(body.size()) + 1);
  r.lineEnds.assign(static_cast<size_t>(body.size()) + 1, {});
  m.Nline = 0;
  const NameIndex points = IndexNames(m.NodeTab, 1, m.NNode);
  static constexpr std::string_view kKinds[] = {"COLUMN", "BEAM", "BRACE", "LINE"};
  for (size_t i = body.first; i < body.end; ++i) {
    const KeywordLine& words = r.Split(i);
    if (words[0] != "LINE" || words.Quoted(0)) continue;
    const std::int32_t l = ++m.Nline;
    tline& line = m.LineTab[l];
    Reader::LineEnds& ends = r.lineEnds[static_cast<size_t>(l)];
    line.name = Name(words[1]);
    line.lineKind = kLineOther;
    for (int k = 0; k < 4; ++k)
      if (words[2] == kKinds[k]) line.lineKind = k + 1;
    if (std::int32_t n = points.Last(Name(words[3]))) {
      line.x1 = m.NodeTab[n].x;
      line.y1 = m.NodeTab[n].y;
      line.point1 = m.NodeTab[n].name;
      ends.first = n;
    }
    if (std::int32_t n = points.Last(Name(words[4]))) {
      line.x2 = m.NodeTab[n].x;
      line.y2 = m.NodeTab[n].y;
      line.point2 = m.NodeTab[n].name;
      ends.second = n;
    }
    const bool spansStory = line.lineKind == kColumn || line.lineKind == kBrace;
    ends.drop = DropOf(words[5], words.Quoted(5), spansStory ? 1 : 0);
  }
  r.ctx.Log(Format("导入线单元几何信息 Nline = %D", {m.Nline}));
}

// AREA "name" KIND count "point 1" ... "point count" drop 1 ... drop count:
// each point lies its drop of stories below the story the area is assigned
// on. A wall panel of four points has drops 1 1 0 0: corners 1 and 2 on the
// story below, 3 and 4 on its own story. Without drops, walls take those of
// the older layout and every other area lies in its story's level.
void ReadAreaConnectivities(Reader& r) {
  Model& m = r.m;
  const Body body = r.Find("$ AREA CONNECTIVITIES");
  m.AreaTab.SetLength(static_cast<long long>(body.size()) + 1);
  r.areaCorners.assign(static_cast<size_t>(body.size()) + 1, {});
  m.NArea = 0;
  const NameIndex points = IndexNames(m.NodeTab, 1, m.NNode);
  for (size_t i = body.first; i < body.end; ++i) {
    const KeywordLine& words = r.Split(i);
    if (words[0] != "AREA" || words.Quoted(0)) continue;
    const std::int32_t a = ++m.NArea;
    tarea& area = m.AreaTab[a];
    Reader::AreaCorners& corners = r.areaCorners[static_cast<size_t>(a)];
    area.name = Name(words[1]);
    area.kind = std::string(words[2]);
    area.pointCount = ReadWholeNumber(words[3]);
    const bool wall = area.kind == "PANEL" || area.kind == "WALL";
    const size_t count = static_cast<size_t>(std::max(area.pointCount, 0));
    for (int k = 1; k <= std::min(area.pointCount, 4); ++k) {
      const size_t pointWord = 3 + static_cast<size_t>(k), dropWord = pointWord + count;
      if (std::int32_t n = points.Last(Name(words[pointWord]))) {
        area.corner[k].x = m.NodeTab[n].x;
        area.corner[k].y = m.NodeTab[n].y;
        corners.point[k] = n;
      }
      corners.drop[k] = DropOf(words[dropWord], words.Quoted(dropWord), wall && k <= 2 ? 1 : 0);
    }
  }
  r.ctx.Log(Format("导入面单元几何信息 NArea = %D", {m.NArea}));
}

}  // namespace corvane::newer
