#pragma once
// What the sections of the newer layout share while one file is read.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reader/sections.h"
#include "reader/units.h"
#include "text/keywords.h"

namespace corvane::newer {

// Lines [first, end) of InList: a section's body.
struct Body {
  size_t first = 0, end = 0;
  std::int32_t size() const { return static_cast<std::int32_t>(end - first); }
};

// A name as the tables keep it: the word with its blanks removed, as the
// version 9 tokenizer leaves names. Lookups compare names in this form.
std::string Name(std::string_view word);

// True when the word is written as a number (a sign, a digit or a point
// first); the decimal conversion then decides whether it is one.
bool LooksNumeric(std::string_view word);

// Equal but for capitals: load cases are named "DEAD", "Dead", ...
bool SameCase(std::string_view a, std::string_view b);

class Reader {
 public:
  explicit Reader(ImportContext& context);

  ImportContext& ctx;
  Model& m;
  const Lines& lines;
  FileUnits units;

  // The body of the section with this header: the lines after the header
  // (trailing blanks aside) up to the first empty line or the next header.
  // Empty when the header is absent.
  Body Find(std::string_view header) const;
  const KeywordLine& Split(size_t line) {
    words.Split(lines[line]);
    return words;
  }
  KeywordLine words;

  // Stories by name, the base (0) included.
  NameIndex stories;

  // Plan points: the distance of each below its story's level (0 for most),
  // by index in NodeTab.
  std::vector<double> below;
  // Elevation of plan point n on level s: the level's elevation less the
  // point's distance below it. Joints, member ends and shell corners all
  // take their elevation from here, so that the exact joint search finds
  // them.
  double Level(std::int32_t s, std::int32_t n) const;
  // The joint at exactly this position, 0 when none. Points below their
  // level can bring two joints to one spot (a point 3 below the first story
  // and a point at the same x and y on the base 3 lower): the highest
  // number decides, as in every joint search, so every member end and
  // shell corner at that spot shares one keypoint; only that joint is
  // marked as used, and the other stays out of the stream.
  std::int32_t Joint(const Position& p) const { return ctx.joints.Last(p); }

  // Lines: the plan points of both ends, by index in NodeTab (0 when not
  // found), and how many stories below the assigned one the first point
  // lies. By index in LineTab.
  struct LineEnds {
    std::int32_t first = 0, second = 0, drop = 0;
  };
  std::vector<LineEnds> lineEnds;

  // Areas: the plan point of each of corners 1 to 4 and how many stories
  // below the assigned one it lies. By index in AreaTab.
  struct AreaCorners {
    std::int32_t point[5]{};
    std::int32_t drop[5]{};
  };
  std::vector<AreaCorners> areaCorners;

 private:
  std::unordered_map<std::string_view, size_t> headers_;
};

void ReadStories(Reader& r);
void ReadMaterials(Reader& r);
void ReadFrameSections(Reader& r);
void ReadPoints(Reader& r);
void BuildJoints(Reader& r);
void ReadRestraints(Reader& r);
void ReadLineConnectivities(Reader& r);
void ReadAreaConnectivities(Reader& r);
void ReadShellProperties(Reader& r);
void ReadLineAssigns(Reader& r);
void ReadLineLoads(Reader& r);
void ReadAreaAssigns(Reader& r);
void ReadAreaLoads(Reader& r);

}  // namespace corvane::newer
