#include "reader/sections.h"
#include "text/format.h"

namespace corvane {
namespace {

// Where each shape keeps its dimensions: the word positions of d, b, tf and
// tw, 0 for a dimension the shape does not have, listed in the order the
// shape words are tried.
struct ShapeLayout {
  std::string_view word;
  FrameShape shape;
  int d, b, tf, tw;
};

constexpr ShapeLayout kShapes[] = {
    {"Pipe", kShapePipe, 8, 0, 10, 0},
    {"Circle", kShapeCircle, 8, 0, 0, 0},
    {"Channel", kShapeChannel, 9, 11, 13, 15},
    {"Rectangular", kShapeRectangular, 8, 10, 0, 0},
    {"I/Wide", kShapeIWide, 9, 11, 13, 15},
    {"Box/Tube", kShapeBoxTube, 8, 10, 12, 14},
};

}  // namespace

void ReadFrameSections(ImportContext& ctx) {
  Model& m = ctx.m;
  const std::int32_t L = ctx.Find("$ FRAME SECTIONS");
  m.NFrameSec = 0;
  m.FrameSecTab.SetLength(L);
  for (std::int32_t i = 1; i <= L - 1; ++i) {
    ctx.Split(i);
    if (ctx.Word(5) != "SHAPE") continue;
    tframesec& section = m.FrameSecTab[++m.NFrameSec];
    section.shape = kShapeOther;
    section.name = ctx.Word(2);
    for (const ShapeLayout& layout : kShapes) {
      if (ctx.Word(6) != layout.word) continue;
      // Dimensions are stored in the order d, b, tf, tw as they are read.
      if (layout.d) section.d = ReadReal(ctx.Word(layout.d));
      if (layout.b) section.b = ReadReal(ctx.Word(layout.b));
      if (layout.tf) section.tf = ReadReal(ctx.Word(layout.tf));
      if (layout.tw) section.tw = ReadReal(ctx.Word(layout.tw));
      section.matName = ctx.Word(4);
      section.shape = layout.shape;
      break;
    }
  }
  ctx.Log(Format("导入框架截面信息 NFrameSec = %D", {m.NFrameSec}));
}

}  // namespace corvane
