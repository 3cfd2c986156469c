#include "writer/steps.h"

namespace corvane {

// One beam section per frame section, numbered by its place in the list.
// Shapes other than the six below get a section without subtype or data.
void WriteFrameSections(ExportContext& ctx) {
  static constexpr std::string_view kSubtypes[] = {"", "RECT", "CTUBE", "CSOLID", "I", "HREC", "CHAN"};
  ctx.Log("(4)生成框架截面");
  ctx.Out("");
  ctx.Out("!Frame Section");
  const std::vector<FrameSection>& sections = ctx.building.frameSections;
  for (size_t k = 0; k < sections.size(); ++k) {
    const FrameSection& s = sections[k];
    const auto shape = static_cast<size_t>(s.shape);
    const bool known = shape < std::size(kSubtypes);
    ctx.Out("");
    ctx.Out("SECTYPE,%D,BEAM,%S,%S",
            {Number(static_cast<std::int32_t>(k)), kSubtypes[known ? shape : 0], SafeName(s.name)});
    const Extended b = s.width, d = s.depth, tf = s.flangeThickness, tw = s.webThickness;
    switch (s.shape) {
      case SectionShape::kRectangular:
        ctx.Out("SECDATA,%0.4E,%0.4E", {b, d});
        break;
      case SectionShape::kPipe:
        ctx.Out("SECDATA,%0.4E,%0.4E", {(d - tf * 2.0L) / 2.0L, d / 2.0L});
        break;
      case SectionShape::kCircle:
        ctx.Out("SECDATA,%0.4E", {d / 2.0L});
        break;
      case SectionShape::kIWide:
      case SectionShape::kChannel:
        ctx.Out("SECDATA,%0.4E,%0.4E,%0.4E,%0.4E,%0.4E,%0.4E,", {b, b, d, tf, tf, tw});
        break;
      case SectionShape::kBoxTube:
        ctx.Out("SECDATA,%0.4E,%0.4E,%0.4E,%0.4E,%0.4E,%0.4E,", {b, d, tw, tw, tf, tf});
        break;
      default:
        break;
    }
  }
}

}  // namespace corvane
