#include "writer/steps.h"

namespace corvane {

// One beam section per frame section, numbered by its place in the table.
void WriteFrameSections(ExportContext& ctx) {
  static constexpr std::string_view kSubtypes[] = {"", "RECT", "CTUBE", "CSOLID", "I", "HREC", "CHAN"};
  ctx.Log("(4)生成框架截面");
  ctx.Out("");
  ctx.Out("!Frame Section");
  for (std::int32_t k = 1; k <= ctx.m.NFrameSec; ++k) {
    const tframesec& s = ctx.m.FrameSecTab[k];
    const bool known = s.shape >= kShapeRectangular && s.shape <= kShapeChannel;
    ctx.Out("");
    ctx.Out("SECTYPE,%D,BEAM,%S,%S",
            {k, kSubtypes[known ? static_cast<size_t>(s.shape) : 0], SafeName(s.name)});
    const Extended b = s.b, d = s.d, tf = s.tf, tw = s.tw;
    switch (s.shape) {
      case kShapeRectangular:
        ctx.Out("SECDATA,%0.4E,%0.4E", {b, d});
        break;
      case kShapePipe:
        ctx.Out("SECDATA,%0.4E,%0.4E", {(d - tf * 2.0L) / 2.0L, d / 2.0L});
        break;
      case kShapeCircle:
        ctx.Out("SECDATA,%0.4E", {d / 2.0L});
        break;
      case kShapeIWide:
      case kShapeChannel:
        ctx.Out("SECDATA,%0.4E,%0.4E,%0.4E,%0.4E,%0.4E,%0.4E,", {b, b, d, tf, tf, tw});
        break;
      case kShapeBoxTube:
        ctx.Out("SECDATA,%0.4E,%0.4E,%0.4E,%0.4E,%0.4E,%0.4E,", {b, d, tw, tw, tf, tf});
        break;
      default:
        break;
    }
  }
}

}  // namespace corvane
