#pragma once
#include <initializer_list>

#include "reader/modern/reader.h"
#include "reader/uniform_loads.h"

namespace corvane::newer {

// LINELOAD and AREALOAD lines: TYPE "UNIFF", the load case after LC and the
// value after FVAL. A DEAD or LIVE case (in any capitals) sets that value of
// every record with the line's object and story names; a later line replaces
// an earlier one.
template <class Record>
void ReadObjectLoads(Reader& r, std::initializer_list<std::string_view> headers, Table<Record>& table,
                     std::int32_t count) {
  const Model& m = r.m;
  ChainIndex<NameAndStory, NameAndStoryHash> byNameAndStory;
  byNameAndStory.Reset(count);
  for (std::int32_t k = 1; k <= count; ++k) {
    byNameAndStory.Add({table[k].name, m.StoryTab[table[k].story].name}, k);
  }
  for (std::string_view header : headers) {
    const Body body = r.Find(header);
    for (size_t i = body.first; i < body.end; ++i) {
      const KeywordLine& words = r.Split(i);
      if (words.After("TYPE").text != "UNIFF") continue;
      const std::string_view loadCase = words.After("LC").text;
      const bool dead = SameCase(loadCase, "DEAD"), live = SameCase(loadCase, "LIVE");
      const auto value = words.After("FVAL");
      if ((!dead && !live) || !value.found) continue;
      const std::string name = Name(words[1]), story = Name(words[2]);
      byNameAndStory.ForEach({name, story}, [&](std::int32_t k) {
        (dead ? table[k].dead : table[k].live) = ReadReal(value.text);
      });
    }
  }
}

}  // namespace corvane::newer
