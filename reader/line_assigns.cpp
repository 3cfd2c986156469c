#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "reader/import.h"
#include "reader/sections.h"
#include "reader/uniform_loads.h"
#include "text/arithmetic.h"
#include "text/format.h"

namespace corvane {
namespace {

// Takes the line's plan ends and puts them in height by the line's kind: a
// column or brace runs from its story down to the story below, a beam or
// line lies in its story's level.
void PlaceOnLine(const Model& m, const tline& line, tframe& f) {
  f.xI = line.x1;
  f.yI = line.y1;
  f.xJ = line.x2;
  f.yJ = line.y2;
  f.lineKind = line.lineKind;
  switch (line.lineKind) {
    case kColumn:
    case kBrace:
      f.zI = m.StoryTab[f.story].elev;
      // A member whose story was not found has no story below the base:
      // end J keeps its elevation.
      if (f.story >= 1) f.zJ = m.StoryTab[f.story - 1].elev;
      break;
    case kBeam:
    case kLine:
      f.zI = m.StoryTab[f.story].elev;
      f.zJ = f.zI;
      break;
    default:
      break;
  }
}

bool IsReleaseI(std::string_view word) { return word == "TI" || word == "M2I" || word == "M3I"; }
bool IsReleaseJ(std::string_view word) { return word == "M3J" || word == "M2J" || word == "TJ"; }

}  // namespace

void TakeSection(const NameIndex& materials, NameIndex::Hint& material, const tframesec& section,
                 std::int32_t index, tframe& f) {
  f.section = index;
  f.shape = section.shape;
  f.secName = section.name;
  f.b = section.b;
  f.d = section.d;
  f.tw = section.tw;
  f.tf = section.tf;
  f.matName = section.matName;
  if (std::int32_t g = materials.Last(f.matName, material)) f.mat = g;
}

namespace {

// The orientation point less end I: it depends only on the member's
// direction and angle.
struct Offset {
  double x, y, z;
};

Offset OrientationOffset(double dx, double dy, double dz, double ang) {
  // Each named quantity is a Double; expressions are evaluated in extended
  // precision, the sines and cosines with our own functions, which give the
  // same bits on every platform. The constants 6.283186 and 1.5707965 are
  // those of the established output, not 2 pi and pi / 2.
  const double p = StoreDouble(std::sqrt(static_cast<Extended>(dy) * dy + static_cast<Extended>(dx) * dx));
  double u = -1, v = 0;
  if (p > 0) {
    u = StoreDouble(static_cast<Extended>(dx) / p);
    v = StoreDouble(static_cast<Extended>(dy) / p);
  }
  const double l = StoreDouble(std::sqrt(static_cast<Extended>(dy) * dy +
                                         static_cast<Extended>(dx) * dx +
                                         static_cast<Extended>(dz) * dz));
  const double a = StoreDouble(v < 0 ? 6.283186L - ArcCos(static_cast<Extended>(u))
                                     : ArcCos(static_cast<Extended>(u)));
  if (l == 0) throw errors::InvalidOperation();  // 0 / 0
  const double ch = StoreDouble(static_cast<Extended>(p) / l);
  const double sv = StoreDouble(static_cast<Extended>(dz) / l);
  const double t = StoreDouble(sv < 0 ? 6.283186L - ArcCos(static_cast<Extended>(ch))
                                      : ArcCos(static_cast<Extended>(ch)));
  const double g = StoreDouble(static_cast<Extended>(ang) * std::numbers::pi_v<Extended> / 180);
  const double h = 1.5707965;
  const Extended cg = Cos(static_cast<Extended>(g)), sg = Sin(static_cast<Extended>(g));
  const Extended ta = static_cast<Extended>(t) - h, ah = static_cast<Extended>(a) + h;
  const double ox = StoreDouble(-cg * Cos(ta) * Cos(static_cast<Extended>(a)) - sg * Cos(ah));
  const double oy = StoreDouble(-cg * Cos(ta) * Sin(static_cast<Extended>(a)) - sg * Sin(ah));
  const double oz = StoreDouble(-cg * Sin(ta));
  return {ox, oy, oz};
}

// The members of a building share a few directions and angles, so the
// offsets computed last are kept, found by the exact bits of the four
// inputs (the sign of a zero included): a kept offset is the one the
// computation would give again.
class OffsetCache {
 public:
  Offset Get(double dx, double dy, double dz, double ang) {
    const std::uint64_t key[4] = {std::bit_cast<std::uint64_t>(dx), std::bit_cast<std::uint64_t>(dy),
                                  std::bit_cast<std::uint64_t>(dz), std::bit_cast<std::uint64_t>(ang)};
    const std::uint64_t hash = MixBits(key[0] ^ MixBits(key[1] ^ MixBits(key[2] ^ MixBits(key[3]))));
    Slot& slot = slots_[hash % kSlots];
    if (slot.filled && std::equal(key, key + 4, slot.key)) return slot.offset;
    const Offset offset = OrientationOffset(dx, dy, dz, ang);
    std::copy(key, key + 4, slot.key);
    slot.offset = offset;
    slot.filled = true;
    return offset;
  }

 private:
  static constexpr size_t kSlots = 256;
  struct Slot {
    std::uint64_t key[4];
    Offset offset;
    bool filled = false;
  };
  Slot slots_[kSlots];
};

}  // namespace

void CalcFrameKeypoint(tframe& f) {
  const double dx = StoreDouble(static_cast<Extended>(f.xJ) - f.xI);
  const double dy = StoreDouble(static_cast<Extended>(f.yJ) - f.yI);
  const double dz = StoreDouble(static_cast<Extended>(f.zJ) - f.zI);
  static thread_local OffsetCache cache;
  const Offset o = cache.Get(dx, dy, dz, f.ang);
  f.orientX = StoreDouble(f.xI + 1.0L * o.x);
  f.orientY = StoreDouble(f.yI + 1.0L * o.y);
  f.orientZ = StoreDouble(f.zI + 1.0L * o.z);
}

void ReadLineAssigns(ImportContext& ctx) {
  Model& m = ctx.m;
  const std::int32_t L = ctx.Find("$ LINE ASSIGNS") - 1;
  m.FrameTab.SetLength(static_cast<long long>(L) + 1);
  std::int32_t count = 0;
  const NameIndex stories = IndexStories(m);
  const NameIndex lines = IndexNames(m.LineTab, 1, m.Nline);
  const NameIndex sections = IndexNames(m.FrameSecTab, 1, m.NFrameSec);
  const NameIndex materials = IndexNames(m.MatTab, 1, m.NMAT);
  // Consecutive members mostly share a story and a section and end at
  // consecutive joints; their lines come in the order of the connectivities.
  NameIndex::Hint storyHint, lineHint, sectionHint, materialHint;
  JointIndex::Hint endI, endJ;
  for (std::int32_t i = 1; i <= L; ++i) {
    ctx.SplitClean(i);
    if (ctx.Word(4) != "SECTION") continue;
    tframe& f = m.FrameTab[++count];
    f.name = ctx.Word(2);
    // The base (story 0) is never matched by name here.
    if (std::int32_t s = stories.Last(ctx.Word(3), storyHint); s >= 1) f.story = s;
    lines.ForEach(f.name, [&](std::int32_t e) { PlaceOnLine(m, m.LineTab[e], f); }, lineHint);
    ctx.joints.ForEach({f.xI, f.yI, f.zI}, [&](std::int32_t e) {
      f.jointI = e;
      m.JointTab[e].used = 1;
    }, endI);
    ctx.joints.ForEach({f.xJ, f.yJ, f.zJ}, [&](std::int32_t e) {
      f.jointJ = e;
      m.JointTab[e].used = 1;
    }, endJ);
    if (ctx.Word(6) == "ANG") {
      f.ang = ReadReal(ctx.Word(7));
      CalcFrameKeypoint(f);
    } else if (f.xI != f.xJ || f.yI != f.yJ || f.zI != f.zJ) {
      // Without an angle the section is oriented as with angle 0; a member
      // whose ends coincide has no axis and keeps the point (0, 0, 0).
      CalcFrameKeypoint(f);
    }
    sections.ForEach(ctx.Word(5), [&](std::int32_t e) {
      TakeSection(materials, materialHint, m.FrameSecTab[e], e, f);
    }, sectionHint);
    f.releaseI = 0;
    f.releaseJ = 0;
    for (int w = 1; w <= 40; ++w) {
      const std::string_view word = ctx.Word(w);
      if (word.size() < 2 || word.size() > 3) continue;  // no release word
      if (IsReleaseI(word)) f.releaseI = 1;
      if (IsReleaseJ(word)) f.releaseJ = 1;
    }
  }
  m.NFrame = count;
  ctx.Log(Format("导入框架单元信息 NFrame = %D", {m.NFrame}));
}

void ReadLineLoads(ImportContext& ctx) {
  ReadUniformLoads(ctx, "$ LINE OBJECT LOADS", ctx.m.FrameTab, ctx.m.NFrame);
  ctx.Log("导入框架单元的荷载");
}

}  // namespace corvane
