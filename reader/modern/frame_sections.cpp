#include "reader/modern/reader.h"
#include "text/format.h"

namespace corvane::newer {
namespace {

// The shape words of the newer layout carry the material family ("Concrete
// Rectangular", "Steel I/Wide Flange"); those of the older layout are
// understood as well. Catalogue shapes ("W14X90") and the other kinds
// (general, auto-select lists, section designer, ...) get shape code 0.
struct ShapeWord {
  std::string_view word;
  FrameShape shape;
};

constexpr ShapeWord kShapes[] = {
    {"Concrete Rectangular", kShapeRectangular},
    {"Rectangular", kShapeRectangular},
    {"Steel Plate", kShapeRectangular},
    {"Concrete Circle", kShapeCircle},
    {"Circle", kShapeCircle},
    {"Steel Rod", kShapeCircle},
    {"Steel Pipe", kShapePipe},
    {"Pipe", kShapePipe},
    {"Steel I/Wide Flange", kShapeIWide},
    {"I/Wide Flange", kShapeIWide},
    {"Steel Tube", kShapeBoxTube},
    {"Box/Tube", kShapeBoxTube},
    {"Steel Channel", kShapeChannel},
    {"Channel", kShapeChannel},
};

FrameShape ShapeOf(std::string_view word) {
  for (const ShapeWord& s : kShapes)
    if (s.word == word) return s.shape;
  return kShapeOther;
}

// The dimension that the keyword gives, if the line has it.
void Take(const KeywordLine& words, std::string_view key, double& value) {
  if (const auto word = words.After(key); word.found) value = ReadReal(word.text);
}

}  // namespace

// FRAMESECTION lines, several per section: the one with SHAPE makes the
// section, numbered in the order of those lines; every line of the name adds
// what it gives: MATERIAL, and the dimensions D, B, TF, TW and T (the wall of
// a pipe or a tube). Only the dimensions of the shape are kept.
void ReadFrameSections(Reader& r) {
  Model& m = r.m;
  const Body body = r.Find("$ FRAME SECTIONS");
  m.NFrameSec = 0;
  m.FrameSecTab.SetLength(static_cast<long long>(body.size()) + 1);
  NameIndex numbers;
  numbers.Reset(body.size());
  for (size_t i = body.first; i < body.end; ++i) {
    const KeywordLine& words = r.Split(i);
    if (words[0] != "FRAMESECTION" || words.Quoted(0) || !words.Has("SHAPE")) continue;
    const std::string name = Name(words[1]);
    if (numbers.Contains(name)) continue;
    const std::int32_t k = ++m.NFrameSec;
    m.FrameSecTab[k].name = name;
    numbers.Add(m.FrameSecTab[k].name, k);
  }
  struct Dimensions {
    double d = 0, b = 0, tf = 0, tw = 0, t = 0;
  };
  std::vector<Dimensions> read(static_cast<size_t>(m.NFrameSec) + 1);
  for (size_t i = body.first; i < body.end; ++i) {
    const KeywordLine& words = r.Split(i);
    if (words[0] != "FRAMESECTION" || words.Quoted(0)) continue;
    const std::int32_t k = numbers.Last(Name(words[1]));
    if (k == 0) continue;
    tframesec& section = m.FrameSecTab[k];
    if (const auto material = words.After("MATERIAL"); material.found) section.matName = Name(material.text);
    if (const auto shape = words.After("SHAPE"); shape.found) section.shape = ShapeOf(shape.text);
    Dimensions& d = read[static_cast<size_t>(k)];
    Take(words, "D", d.d);
    Take(words, "B", d.b);
    Take(words, "TF", d.tf);
    Take(words, "TW", d.tw);
    Take(words, "T", d.t);
  }
  for (std::int32_t k = 1; k <= m.NFrameSec; ++k) {
    tframesec& s = m.FrameSecTab[k];
    const Dimensions& d = read[static_cast<size_t>(k)];
    const double tf = d.tf != 0 ? d.tf : d.t, tw = d.tw != 0 ? d.tw : d.t;
    switch (s.shape) {
      case kShapeRectangular:
        s.d = d.d;
        s.b = d.b;
        break;
      case kShapeCircle:
        s.d = d.d;
        break;
      case kShapePipe:
        s.d = d.d;
        s.tf = tf;
        break;
      case kShapeIWide:
      case kShapeBoxTube:
      case kShapeChannel:
        s.d = d.d;
        s.b = d.b;
        s.tf = tf;
        s.tw = tw;
        break;
      default:
        break;
    }
  }
  r.ctx.Log(Format("导入框架截面信息 NFrameSec = %D", {m.NFrameSec}));
}

}  // namespace corvane::newer
