#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "reader/sections.h"
#include "text/numbers.h"

namespace corvane {

// The name and story name as one text, for an index keyed by one string.
inline std::string LoadKey(std::string_view name, std::string_view story) {
  std::string key;
  key.reserve(name.size() + story.size() + 1);
  key.append(name);
  key += '\0';
  key.append(story);
  return key;
}

// Members and shells are found for a load by their name and their story's
// name together. The key views the names in the tables.
struct NameAndStory {
  std::string_view name, story;
  bool operator==(const NameAndStory& other) const {
    return name == other.name && story == other.story;
  }
};

struct NameAndStoryHash {
  std::uint64_t operator()(const NameAndStory& key) const {
    return HashText(key.name) ^ MixBits(HashText(key.story));
  }
};

// Sets the DEAD or LIVE value of every record whose name and story name
// match a UNIFF load line; a later line replaces an earlier one.
template <class Record>
void ReadUniformLoads(ImportContext& ctx, std::string_view header, Table<Record>& table,
                      std::int32_t count) {
  const Model& m = ctx.m;
  const std::int32_t L = ctx.Find(header) - 1;
  if (L <= 0) return;
  ChainIndex<NameAndStory, NameAndStoryHash> byNameAndStory;
  byNameAndStory.Reset(count);
  for (std::int32_t k = 1; k <= count; ++k) {
    byNameAndStory.Add({table[k].name, m.StoryTab[table[k].story].name}, k);
  }
  // Loads are mostly listed in the order of the assigns.
  ChainIndex<NameAndStory, NameAndStoryHash>::Hint hint;
  for (std::int32_t i = 1; i <= L; ++i) {
    ctx.SplitClean(i);
    if (ctx.Word(5) != "UNIFF") continue;
    const bool dead = ctx.Word(9) == "DEAD", live = ctx.Word(9) == "LIVE";
    if (!dead && !live) continue;
    byNameAndStory.ForEach({ctx.Word(2), ctx.Word(3)}, [&](std::int32_t k) {
      (dead ? table[k].dead : table[k].live) = ReadReal(ctx.Word(11));
    }, hint);
  }
}

}  // namespace corvane
