#include "reader/import.h"
#include "reader/modern/object_loads.h"
#include "reader/modern/reader.h"
#include "text/format.h"

namespace corvane::newer {
namespace {

struct End {
  double x, y, z;
};

// Puts both ends in space and finds their joints. A line whose first point
// lies stories below (a column, a brace) runs from end I on the assigned
// story, its second point, down to end J, its first point, as a column of
// the older layout does; any other line has end I at its first point. An
// end below the base stays unplaced, without a joint.
void Place(Reader& r, const Reader::LineEnds& ends, std::int32_t s, tframe& f) {
  Model& m = r.m;
  // The drop is any whole number the file gives; taken in 64 bits, so that
  // a level far below the base or above the top is only off the model.
  const long long lower = static_cast<long long>(s) - ends.drop;
  if (ends.first == 0 || ends.second == 0 || lower < 0 || lower > m.NSTORY) return;
  std::int32_t pointI = ends.first, storyI = s, pointJ = ends.second, storyJ = s;
  if (ends.drop != 0) {
    pointI = ends.second;
    pointJ = ends.first;
    storyJ = static_cast<std::int32_t>(lower);
  }
  f.xI = m.NodeTab[pointI].x;
  f.yI = m.NodeTab[pointI].y;
  f.zI = r.Level(storyI, pointI);
  f.xJ = m.NodeTab[pointJ].x;
  f.yJ = m.NodeTab[pointJ].y;
  f.zJ = r.Level(storyJ, pointJ);
  f.jointI = r.Joint({f.xI, f.yI, f.zI});
  f.jointJ = r.Joint({f.xJ, f.yJ, f.zJ});
  if (f.jointI != 0) m.JointTab[f.jointI].used = 1;
  if (f.jointJ != 0) m.JointTab[f.jointJ].used = 1;
}

}  // namespace

// LINEASSIGN "line" "story" SECTION "section", with ANG and RELEASE anywhere
// after the names or not at all: one frame member per assign.
void ReadLineAssigns(Reader& r) {
  Model& m = r.m;
  const Body body = r.Find("$ LINE ASSIGNS");
  m.FrameTab.SetLength(static_cast<long long>(body.size()) + 1);
  std::int32_t count = 0;
  const NameIndex lines = IndexNames(m.LineTab, 1, m.Nline);
  const NameIndex sections = IndexNames(m.FrameSecTab, 1, m.NFrameSec);
  const NameIndex materials = IndexNames(m.MatTab, 1, m.NMAT);
  for (size_t i = body.first; i < body.end; ++i) {
    const KeywordLine& words = r.Split(i);
    const auto section = words.After("SECTION");
    if (words[0] != "LINEASSIGN" || words.Quoted(0) || !section.found) continue;
    tframe& f = m.FrameTab[++count];
    f.name = Name(words[1]);
    const std::string storyName = Name(words[2]);
    const bool storyFound = r.stories.Contains(storyName);
    if (storyFound) f.story = r.stories.Last(storyName);
    if (const std::int32_t l = lines.Last(f.name)) {
      f.lineKind = m.LineTab[l].lineKind;
      if (storyFound) Place(r, r.lineEnds[static_cast<size_t>(l)], f.story, f);
    }
    if (const auto angle = words.After("ANG"); angle.found) f.ang = ReadReal(angle.text);
    if (f.xI != f.xJ || f.yI != f.yJ || f.zI != f.zJ) CalcFrameKeypoint(f);
    if (const std::int32_t e = sections.Last(Name(section.text))) {
      NameIndex::Hint material;
      TakeSection(materials, material, m.FrameSecTab[e], e, f);
    }
    if (const auto release = words.After("RELEASE"); release.found) {
      const KeywordLine released(release.text);
      for (size_t k = 0; k < released.size(); ++k) {
        const std::string_view w = released[k];
        if (w == "TI" || w == "M2I" || w == "M3I") f.releaseI = 1;
        if (w == "TJ" || w == "M2J" || w == "M3J") f.releaseJ = 1;
      }
    }
  }
  m.NFrame = count;
  r.ctx.Log(Format("导入框架单元信息 NFrame = %D", {m.NFrame}));
}

void ReadLineLoads(Reader& r) {
  ReadObjectLoads(r, {"$ FRAME OBJECT LOADS", "$ LINE OBJECT LOADS"}, r.m.FrameTab, r.m.NFrame);
  r.ctx.Log("导入框架单元的荷载");
}

}  // namespace corvane::newer
