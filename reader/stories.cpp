#include "reader/sections.h"
#include "text/format.h"

namespace corvane {

// Stories are listed from the top down and end with the base line; record 1
// is the lowest story above the base.
void ReadStories(ImportContext& ctx) {
  Model& m = ctx.m;
  const std::int32_t L = ctx.Find("$ STORIES - IN SEQUENCE FROM TOP");
  m.NSTORY = L - 2;
  m.StoryTab.SetLength(static_cast<long long>(m.NSTORY) + 1);
  for (std::int32_t k = m.NSTORY; k >= 1; --k) {
    ctx.Split(k);
    tstory& story = m.StoryTab[m.NSTORY - k + 1];
    story.name = ctx.Word(2);
    story.height = ReadReal(ctx.Word(4));
  }
  ctx.Split(L - 1);  // the base line
  m.BaseElev = ReadReal(ctx.Word(4));
  m.StoryTab[0].elev = m.BaseElev;
  m.StoryTab[0].name = "BASE";
  for (std::int32_t k = 1; k <= m.NSTORY; ++k) {
    m.StoryTab[k].elev =
        StoreDouble(static_cast<Extended>(m.StoryTab[k - 1].elev) + m.StoryTab[k].height);
  }
  ctx.Log(Format("导入楼层信息 NSTORY = %D", {m.NSTORY}));
}

NameIndex IndexStories(const Model& m) { return IndexNames(m.StoryTab, 0, m.NSTORY); }

}  // namespace corvane
