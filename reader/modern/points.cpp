#include "reader/extras.h"
#include "reader/modern/reader.h"

namespace corvane::newer {

// POINT "name" x y, and optionally the distance of the point below its
// story's level. x and y are rounded to hundredths, as in the older layout.
void ReadPoints(Reader& r) {
  const Body body = r.Find("$ POINT COORDINATES");
  CheckTableSize(static_cast<long long>(body.size()) + 1, sizeof(PlanPoint));
  std::vector<PlanPoint> points;
  for (size_t i = body.first; i < body.end; ++i) {
    const KeywordLine& words = r.Split(i);
    if (words[0] != "POINT" || words.Quoted(0)) continue;
    PlanPoint& point = points.emplace_back();
    point.name = Name(words[1]);
    point.line = static_cast<std::int32_t>(i + 1);
    point.x = RoundToHundredths(words[2]);
    point.y = RoundToHundredths(words[3]);
    if (!words.Quoted(4) && LooksNumeric(words[4])) point.below = ReadReal(words[4]);
  }
  const auto count = static_cast<std::int32_t>(points.size());
  r.link.SetPoints(std::move(points), count);
}

// POINTASSIGN "point" "story" RESTRAINT "UX UY UZ RX RY RZ": the restrained
// freedoms of the point's joint on that level. Other point assigns (springs,
// diaphragms) are not kept.
void ReadSupports(Reader& r) {
  const Body body = r.Find("$ POINT ASSIGNS");
  CheckTableSize(static_cast<long long>(body.size()) + 1, sizeof(Support));
  static constexpr std::string_view kFreedoms[] = {"UX", "UY", "UZ", "RX", "RY", "RZ"};
  for (size_t i = body.first; i < body.end; ++i) {
    const KeywordLine& words = r.Split(i);
    if (words[0] != "POINTASSIGN" || words.Quoted(0)) continue;
    NoteAssignExtras(r.link.building(), {&words, nullptr}, static_cast<std::int32_t>(i + 1));
    const auto restraint = words.After("RESTRAINT");
    if (!restraint.found) continue;
    const std::string point = Name(words[1]), story = Name(words[2]);
    ParsedSupport support;
    support.line = static_cast<std::int32_t>(i + 1);
    support.pointName = point;
    support.storyName = story;
    const KeywordLine freedoms(restraint.text);
    for (size_t k = 0; k < freedoms.size(); ++k)
      for (size_t f = 0; f < 6; ++f)
        if (freedoms[k] == kFreedoms[f]) support.restrained[f] = true;
    r.link.AddSupport(support);
  }
  r.link.EndSupports();
}

}  // namespace corvane::newer
