// What a conversion loses, says so: the warnings of the import (after
// "导入模型完成") and of the export (after the closing lines), each kind with
// its count and its first cases by name and file line; and the place an
// import error was met, as the second line of its message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/convert_main.h"
#include "tests/test_support.h"
#include "text/error.h"
#include "text/warning.h"
#include "writer/export.h"

namespace corvane::testing {
namespace {

// --- Fixtures -------------------------------------------------------------

// A small complete model in each layout: two stories, a column, a beam, a
// floor and a support; nothing that the stream leaves out. Point 1 is not
// at the origin, where the version 9 layout puts a point it cannot find.
constexpr std::string_view kCommon = R"($ POINT COORDINATES
  POINT "1"  2 0
  POINT "2"  6 0
  POINT "3"  6 5

$ LINE CONNECTIVITIES
  LINE  "C1"  COLUMN  "2"  "2"  1
  LINE  "B1"  BEAM  "1"  "2"  0

$ AREA CONNECTIVITIES
  AREA "F1"  FLOOR  3  "1"  "2"  "3"  0  0  0

$ POINT ASSIGNS
  POINTASSIGN  "1"  "BASE"  RESTRAINT "UX UY UZ"

$ LINE ASSIGNS
  LINEASSIGN  "C1"  "S1"  SECTION "R"  ANG  0
  LINEASSIGN  "B1"  "S1"  SECTION "R"

$ AREA ASSIGNS
  AREAASSIGN  "F1"  "S1"  SECTION "SLAB"

)";

// The positional layout of program version 9.
constexpr std::string_view kVersion9 = R"($ File warnings, version 9 layout
$ PROGRAM INFORMATION
  PROGRAM  "ETABS"  VERSION "9.7.4"

$ STORIES - IN SEQUENCE FROM TOP
  STORY "S2"  HEIGHT 3
  STORY "S1"  HEIGHT 3
  STORY "BASE"  ELEV 0

$ MATERIAL PROPERTIES
  MATERIAL  "CONC"  M 2.4  W 23.6  TYPE "ISOTROPIC"  E 3E+07  U 0.2

$ FRAME SECTIONS
  FRAMESECTION  "R"  MATERIAL "CONC"  SHAPE "Rectangular"  D 0.6  B 0.3

$ WALL/SLAB/DECK PROPERTIES
  SHELLPROP  "SLAB"  MATERIAL "CONC"  PROPTYPE "SLAB"  TM 0.2  TB 0.2

{common}$ LINE OBJECT LOADS

$ AREA OBJECT LOADS

$ POINT OBJECT LOADS

)";

// The keyword layout of program versions 2013 and later.
constexpr std::string_view kNewer = R"($ File warnings, newer layout
$ PROGRAM INFORMATION
  PROGRAM  "ETABS"  VERSION "20.2.0"

$ STORIES - IN SEQUENCE FROM TOP
  STORY "S2"  HEIGHT 3
  STORY "S1"  HEIGHT 3
  STORY "BASE"  ELEV 0

$ MATERIAL PROPERTIES
  MATERIAL  "CONC"  TYPE "Concrete"  WEIGHTPERVOLUME 23.6
  MATERIAL  "CONC"  SYMTYPE "Isotropic"  E 3E+07  U 0.2

$ FRAME SECTIONS
  FRAMESECTION  "R"  MATERIAL "CONC"  SHAPE "Concrete Rectangular"  D 0.6  B 0.3

$ SLAB PROPERTIES
  SHELLPROP  "SLAB"  PROPTYPE  "Slab"  MATERIAL "CONC"  SLABTHICKNESS 0.2

{common}$ FRAME OBJECT LOADS

$ SHELL OBJECT LOADS

$ POINT OBJECT LOADS

)";

// The values index kLayoutNames and choose the fixture text in Model, so a new layout needs its
// name added at the same position in that array.
enum Layout { kOld, kNew };
// Only used in SCOPED_TRACE, where it tells which layout a failing pass of a loop was on.
const char* const kLayoutNames[] = {"version 9", "newer"};

// Lines put into a fixture right after the first line that holds `after`.
struct Insert {
  // Any piece of text within one line, quotes and double blanks included. The search is exact, so
  // `LINE  "B1"` with its two blanks does not match a line written with one. It is a view: the
  // text it refers to must outlive the call of Model.
  std::string_view after;
  // One or more whole lines, each ending in a newline; without the last one the insert would run
  // into the fixture line that follows it.
  std::string_view lines;
};

// The model of the layout with the inserts, ending in "$ END OF MODEL FILE"
// when it is complete.
std::string Model(Layout layout, const std::vector<Insert>& inserts = {}, bool complete = true) {
  // Both layouts share kCommon, so the model starts as a copy of the fixture and is filled in from
  // there; the constants stay untouched for the next call.
  std::string text(layout == kOld ? kVersion9 : kNewer);
  // The 8 is the length of "{common}". The marker has to be replaced before the inserts are
  // applied, because many of them are anchored on point, line and area lines that exist only in
  // kCommon.
  text.replace(text.find("{common}"), 8, kCommon);
  // The inserts go in one after another and each search starts at the top of the text as it stands
  // by then, so an earlier insert can supply, or get in front of, the line a later one is anchored
  // on.
  for (const Insert& insert : inserts) {
    const size_t at = text.find(insert.after);
    if (at == std::string::npos) {
      // An anchor that matches nothing is a mistake in the test itself. It is recorded as a
      // failure and the model is still built; the fatal ASSERT macros cannot be used in a function
      // that returns a value.
      ADD_FAILURE() << "no line with " << insert.after;
      continue;
    }
    // The new lines start right behind the newline that ends the anchor's line. This relies on
    // that line having one: npos + 1 would wrap to 0 and put the insert at the top of the file.
    text.insert(text.find('\n', at) + 1, insert.lines);
  }
  // Added last, so that no insert can land behind the end mark. Leaving it out is how a test gets
  // a file that counts as cut short.
  if (complete) text += "$ END OF MODEL FILE\n";
  return text;
}

// The text with every "{needle}" replaced by the number (from 1) of the
// first line of the model that holds the needle.
std::string WithLineNumbers(std::string_view text, const std::string& model) {
  // Built by turns from the plain text before a brace and the number that replaces the braces,
  // until no opening brace is left.
  std::string out;
  size_t at = 0;
  while (true) {
    const size_t open = text.find('{', at);
    // When there is no further brace, open is npos and substr clips the length to what remains, so
    // the tail is copied here before the loop ends.
    out.append(text.substr(at, open - at));
    if (open == std::string_view::npos) break;
    // A needle runs to the next closing brace, so it cannot hold one itself, and an opening brace
    // in an expected text always starts a needle.
    const size_t close = text.find('}', open);
    const std::string needle(text.substr(open + 1, close - open - 1));
    // The first match counts, so a needle must not occur on an earlier line. A member of line X1
    // is therefore looked up as `LINEASSIGN  "X1"`: plain `"X1"` would find the LINE definition
    // higher up and give the wrong number.
    const size_t found = model.find(needle);
    out += found == std::string::npos ? "<no " + needle + ">"
                                      : std::to_string(std::count(model.begin(), model.begin() + static_cast<long>(found), '\n') + 1);
    // The search goes on behind the closing brace of the original text. The number was written to
    // out, so it is never scanned for braces.
    at = close + 1;
  }
  return out;
}

// The warning lines of a conversion: those the import logged, then those of
// the stream. An import error gives its message instead.
std::vector<std::string> WarningsOf(const std::string& model) {
  // A new session per call keeps the log and the model of one conversion out of the next.
  Session s;
  // Import returns an empty string on success. Handing the message back as the only line makes an
  // unexpected import error show up in the caller's comparison, and keeps s.model() from being
  // asked for after a failed import.
  if (const std::string error = s.Import(model); !error.empty()) return {"error: " + error};
  std::vector<std::string> lines;
  // The import's warnings share the log with its progress lines and are told apart by the prefix
  // "警告: " (warning).
  for (const std::string_view line : s.log.lines)
    if (line.starts_with("警告: ")) lines.emplace_back(line);
  // The stream's warnings are worked out from the model directly, so no stream has to be written
  // to get them. They are turned into text by the same WarningLine that the tests above check.
  for (const Warning& warning : StreamWarnings(s.model())) lines.push_back(WarningLine(warning));
  return lines;
}

// Runs the command line's own entry point in this process on a real file and captures its status
// and both output streams. The name keeps the files of different tests apart and is part of the
// output path that the tests expect to be printed.
CliRun Convert(const std::string& model, const std::string& name) {
  const std::string input = std::string(CORVANE_BINARY_DIR) + "/warnings-" + name + ".e2k";
  const std::string output = std::string(CORVANE_BINARY_DIR) + "/warnings-" + name + ".ans";
  WriteFileAtomically(input, model);
  std::ostringstream out, err;
  const int status = RunConvert({input, output}, out, err);
  // Both files go again, whatever the status was. After a failed conversion there may be no output
  // file; the result of remove is ignored for that reason.
  std::remove(input.c_str());
  std::remove(output.c_str());
  return {status, out.str(), err.str()};
}

// --- The warning line ------------------------------------------------------

TEST(WarningLine, SentenceCountAndTheFirstThreeCases) {
  // A case without a line (0) is shown by name alone, and a kind without cases has no parentheses.
  // The count does not have to match the names: three renumbered keypoints are shown by the first
  // number only, without "...", while 120 unknown lines with one name kept do get the "...".
  const struct {
    Warning warning;
    const char* line;
  } cases[] = {
      {{"file-cut-short", 1, {}}, "警告: 文件不完整: 没有 \"$ END OF MODEL FILE\" 一行, 可能缺少后面的内容"},
      {{"loads-not-written", 1, {{"B1", 7}}}, "警告: 1 个荷载没有输出 (B1 第 7 行)"},
      {{"loads-not-written", 3, {{"B1", 7}, {"B2", 8}, {"F1", 12}}},
       "警告: 3 个荷载没有输出 (B1 第 7 行, B2 第 8 行, F1 第 12 行)"},
      {{"loads-not-written", 4, {{"B1", 7}, {"B2", 8}, {"F1", 12}, {"F2", 13}}},
       "警告: 4 个荷载没有输出 (B1 第 7 行, B2 第 8 行, F1 第 12 行, ...)"},
      // More cases than are kept: the count is all of them.
      {{"member-unknown-line", 120, {{"X", 1}}}, "警告: 120 个框架单元的线对象未定义, 没有输出 (X 第 1 行, ...)"},
      {{"skipped-line", 1, {{"B1", 0}}}, "警告: 1 行指定没有截面, 没有读取 (B1)"},
      {{"keypoints-renumbered", 3, {{"K,400001", 0}}}, "警告: 结点多于 300000 个: 3 个方向结点改在结点编号之后编号 (K,400001)"},
  };
  // The line is traced because the table entries have no name of their own; a failure then tells
  // which entry it was.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(WarningLine(c.warning), c.line);
  }
}

// The kinds are added as loads, file, duplicate and come back as file, duplicate, loads. That is
// neither the order of adding nor the alphabetical one, so the list must follow an order of its
// own.
TEST(WarningLine, KindsAreListedInTheirOrderAndCasesBeyondFiftyOnlyCounted) {
  Warnings warnings;
  warnings["loads-not-written"].Add("L", 9);
  // Sets the count without a case, as for a loss that belongs to the file as a whole and has no
  // name or line.
  warnings["file-cut-short"].count = 1;
  for (int k = 1; k <= 60; ++k) warnings["duplicate-name"].Add("N" + std::to_string(k), k);
  warnings["springs-not-written"];  // no case: not listed
  const std::vector<Warning> list = warnings.List();
  // Fatal, because the checks below index the list up to 2.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].kind, "file-cut-short");
  EXPECT_EQ(list[1].kind, "duplicate-name");
  EXPECT_EQ(list[2].kind, "loads-not-written");
  // Sixty were added: the count has them all, while the cases stop at kMaxItems. That the last one
  // kept is N50 shows that the limit is 50 and that the first cases are kept, not the latest.
  EXPECT_EQ(list[1].count, 60);
  EXPECT_EQ(list[1].items.size(), Warning::kMaxItems);
  EXPECT_EQ(list[1].items.back().name, "N50");
}

// --- Each kind of loss -----------------------------------------------------

enum Layouts { kBoth, kOnlyOld, kOnlyNew };

// One change to a complete model and the full list of warnings it must give. A loss appears twice
// in the table, once per layout, where the layouts write the same thing differently or warn
// differently about it.
struct LossCase {
  // Shown in the failure trace together with the layout's name, so two entries for different
  // layouts may share it.
  const char* what;
  // The layouts whose fixture the inserts fit. An anchor such as "$ SHELL OBJECT LOADS" exists in
  // one of them only.
  Layouts layouts;
  // Applied by Model in this order. Empty when the change is only the missing end mark.
  std::vector<Insert> inserts;
  // The warning lines, "{needle}" for the line that holds the needle.
  std::vector<std::string> warnings;
  // False drops the "$ END OF MODEL FILE" line. As the last member with a default it can be left
  // out of the entries that do not need it.
  bool complete = true;
};

// The fixtures give no warnings by themselves, so what an entry lists comes from its inserts
// alone. Repeated assigns of B1, C1 and F1 go to story S2, or to the undefined S9, because the
// fixture already has these on S1. An entry with an empty list states that the change must pass
// silently; some entries also carry a harmless twin, such as a JMOD of 1 beside one of 0.1, that
// must not be counted.
const LossCase kLosses[] = {
    {"file cut short", kBoth, {}, {"警告: 文件不完整: 没有 \"$ END OF MODEL FILE\" 一行, 可能缺少后面的内容"}, false},
    {"a point defined twice", kBoth, {{"POINT \"3\"", "  POINT \"1\"  9 9\n"}},
     {"警告: 1 个名称重复定义, 只用所列的一个 (1 第 {\"1\"  9 9} 行)"}},
    {"four names defined twice", kBoth,
     {{"POINT \"3\"", "  POINT \"1\"  9 9\n  POINT \"2\"  8 8\n  POINT \"3\"  7 7\n"},
      {"LINE  \"B1\"", "  LINE  \"B1\"  BEAM  \"2\"  \"3\"  0\n"}},
     {"警告: 4 个名称重复定义, 只用所列的一个 (1 第 {\"1\"  9 9} 行, 2 第 {\"2\"  8 8} 行, 3 第 {\"3\"  7 7} 行, ...)"}},
    {"a section defined twice", kOnlyOld,
     {{"FRAMESECTION  \"R\"", "  FRAMESECTION  \"R\"  MATERIAL \"CONC\"  SHAPE \"Rectangular\"  D 0.8  B 0.4\n"}},
     {"警告: 1 个名称重复定义, 只用所列的一个 (R 第 {D 0.8} 行)"}},
    {"a section of an unknown material", kOnlyOld,
     {{"FRAMESECTION  \"R\"", "  FRAMESECTION  \"S\"  MATERIAL \"STEEL\"  SHAPE \"Rectangular\"  D 0.5  B 0.5\n"}},
     {"警告: 1 个截面的材料未定义 (S 第 {\"STEEL\"} 行)"}},
    {"a section of an unknown material", kOnlyNew,
     {{"FRAMESECTION  \"R\"", "  FRAMESECTION  \"S\"  MATERIAL \"STEEL\"  SHAPE \"Concrete Rectangular\"  D 0.5  B 0.5\n"}},
     {"警告: 1 个截面的材料未定义 (S 第 {\"STEEL\"} 行)"}},
    {"a shell property of an unknown material", kOnlyOld,
     {{"SHELLPROP  \"SLAB\"", "  SHELLPROP  \"P\"  MATERIAL \"STEEL\"  PROPTYPE \"SLAB\"  TM 0.2  TB 0.2\n"}},
     {"警告: 1 个截面的材料未定义 (P 第 {\"STEEL\"} 行)"}},
    {"a shell property of an unknown material", kOnlyNew,
     {{"SHELLPROP  \"SLAB\"", "  SHELLPROP  \"P\"  PROPTYPE  \"Slab\"  MATERIAL \"STEEL\"  SLABTHICKNESS 0.2\n"}},
     {"警告: 1 个截面的材料未定义 (P 第 {\"STEEL\"} 行)"}},
    {"a support on an unknown point", kBoth,
     {{"POINTASSIGN  \"1\"", "  POINTASSIGN  \"9\"  \"S1\"  RESTRAINT \"UX UY UZ\"\n"}},
     {"警告: 1 个结点约束的结点或楼层未定义 (9 第 {\"9\"} 行)"}},
    {"a support on an unknown story", kOnlyNew,
     {{"POINTASSIGN  \"1\"", "  POINTASSIGN  \"2\"  \"S9\"  RESTRAINT \"UX UY UZ\"\n"}},
     {"警告: 1 个结点约束的结点或楼层未定义 (2 第 {\"S9\"} 行)"}},
    {"a member on an unknown line", kBoth, {{"LINEASSIGN  \"B1\"", "  LINEASSIGN  \"XX\"  \"S1\"  SECTION \"R\"\n"}},
     {"警告: 1 个框架单元的线对象未定义, 没有输出 (XX 第 {\"XX\"} 行)"}},
    // The version 9 layout puts a member of an unknown story on the base,
    // where it is still written; the newer layout cannot place it.
    {"a member on an unknown story", kOnlyOld, {{"LINEASSIGN  \"B1\"", "  LINEASSIGN  \"B1\"  \"S9\"  SECTION \"R\"\n"}},
     {"警告: 1 个框架单元的楼层未定义 (B1 第 {\"S9\"} 行)"}},
    {"a member on an unknown story", kOnlyNew, {{"LINEASSIGN  \"B1\"", "  LINEASSIGN  \"B1\"  \"S9\"  SECTION \"R\"\n"}},
     {"警告: 1 个框架单元的楼层未定义 (B1 第 {\"S9\"} 行)",
      "警告: 1 个框架单元两端没有不同的结点, 没有输出 (B1 第 {\"S9\"} 行)"}},
    {"a member of a line with an unknown point", kBoth,
     {{"LINE  \"B1\"", "  LINE  \"X1\"  BEAM  \"1\"  \"9\"  0\n"},
      {"LINEASSIGN  \"B1\"", "  LINEASSIGN  \"X1\"  \"S1\"  SECTION \"R\"\n"}},
     {"警告: 1 个框架单元的端点未定义 (X1 第 {LINEASSIGN  \"X1\"} 行)"}},
    {"a member whose ends coincide", kBoth,
     {{"LINE  \"B1\"", "  LINE  \"X2\"  BEAM  \"3\"  \"3\"  0\n"},
      {"LINEASSIGN  \"B1\"", "  LINEASSIGN  \"X2\"  \"S1\"  SECTION \"R\"\n"}},
     {"警告: 1 个框架单元两端没有不同的结点, 没有输出 (X2 第 {LINEASSIGN  \"X2\"} 行)"}},
    {"a member of an unknown section", kBoth, {{"LINEASSIGN  \"B1\"", "  LINEASSIGN  \"B1\"  \"S2\"  SECTION \"NOPE\"\n"}},
     {"警告: 1 个框架单元的截面未定义 (B1 第 {\"NOPE\"} 行)"}},
    {"a shell on an unknown area", kBoth, {{"AREAASSIGN  \"F1\"", "  AREAASSIGN  \"F9\"  \"S1\"  SECTION \"SLAB\"\n"}},
     {"警告: 1 个墙板单元的面对象未定义, 没有输出 (F9 第 {\"F9\"} 行)"}},
    {"a shell on an unknown story", kOnlyOld, {{"AREAASSIGN  \"F1\"", "  AREAASSIGN  \"F1\"  \"S9\"  SECTION \"SLAB\"\n"}},
     {"警告: 1 个墙板单元的楼层未定义 (F1 第 {\"S9\"} 行)"}},
    {"a shell on an unknown story", kOnlyNew, {{"AREAASSIGN  \"F1\"", "  AREAASSIGN  \"F1\"  \"S9\"  SECTION \"SLAB\"\n"}},
     {"警告: 1 个墙板单元的楼层未定义 (F1 第 {\"S9\"} 行)",
      "警告: 1 个墙板单元的角点没有各自的结点, 没有输出 (F1 第 {\"S9\"} 行)"}},
    {"a shell of an area with an unknown point", kBoth,
     {{"AREA \"F1\"", "  AREA \"F9\"  FLOOR  3  \"1\"  \"2\"  \"9\"  0  0  0\n"},
      {"AREAASSIGN  \"F1\"", "  AREAASSIGN  \"F9\"  \"S1\"  SECTION \"SLAB\"\n"}},
     {"警告: 1 个墙板单元的角点未定义 (F9 第 {AREAASSIGN  \"F9\"} 行)"}},
    {"a shell whose corners share a joint", kBoth,
     {{"AREA \"F1\"", "  AREA \"F8\"  FLOOR  3  \"1\"  \"1\"  \"2\"  0  0  0\n"},
      {"AREAASSIGN  \"F1\"", "  AREAASSIGN  \"F8\"  \"S1\"  SECTION \"SLAB\"\n"}},
     {"警告: 1 个墙板单元的角点没有各自的结点, 没有输出 (F8 第 {AREAASSIGN  \"F8\"} 行)"}},
    {"a shell of an unknown property", kBoth, {{"AREAASSIGN  \"F1\"", "  AREAASSIGN  \"F1\"  \"S2\"  SECTION \"NOPE\"\n"}},
     {"警告: 1 个墙板单元的截面未定义 (F1 第 {\"NOPE\"} 行)"}},
    {"assigns without a section", kBoth,
     {{"LINEASSIGN  \"B1\"", "  LINEASSIGN  \"B1\"  \"S2\"  MESH \"DEFAULT\"\n"},
      {"AREAASSIGN  \"F1\"", "  AREAASSIGN  \"F1\"  \"S2\"  PIER \"P1\"\n"}},
     {"警告: 2 行指定没有截面, 没有读取 (B1 第 {MESH} 行, F1 第 {PIER} 行)"}},
    // What the stream leaves out.
    {"sections without dimensions", kOnlyOld,
     {{"FRAMESECTION  \"R\"", "  FRAMESECTION  \"W14X99\"  MATERIAL \"CONC\"  SHAPE \"W14X99\"\n"},
      {"LINEASSIGN  \"B1\"",
       "  LINEASSIGN  \"B1\"  \"S2\"  SECTION \"W14X99\"\n  LINEASSIGN  \"C1\"  \"S2\"  SECTION \"W14X99\"\n"}},
     {"警告: 2 个框架单元的截面尺寸没有输出 (W14X99 第 {SHAPE \"W14X99\"} 行)"}},
    {"sections without dimensions", kOnlyNew,
     {{"FRAMESECTION  \"R\"", "  FRAMESECTION  \"W14X99\"  MATERIAL \"CONC\"  SHAPE \"W14X99\"  FILE \"AISC14\"\n"},
      {"LINEASSIGN  \"B1\"",
       "  LINEASSIGN  \"B1\"  \"S2\"  SECTION \"W14X99\"\n  LINEASSIGN  \"C1\"  \"S2\"  SECTION \"W14X99\"\n"}},
     {"警告: 2 个框架单元的截面尺寸没有输出 (W14X99 第 {SHAPE \"W14X99\"} 行)"}},
    {"springs", kBoth, {{"POINTASSIGN  \"1\"", "  POINTASSIGN  \"2\"  \"BASE\"  SPRINGPROP \"SP1\"\n"}},
     {"警告: 1 个弹簧支座没有输出 (2 第 {SPRINGPROP} 行)"}},
    {"releases", kBoth, {{"LINEASSIGN  \"B1\"", "  LINEASSIGN  \"B1\"  \"S2\"  SECTION \"R\"  RELEASE \"M2I M3J\"\n"}},
     {"警告: 1 个框架单元的端部释放没有输出 (B1 第 {RELEASE} 行)"}},
    // Offsets and rigid zones of 0 are no offsets.
    {"offsets", kBoth,
     {{"LINEASSIGN  \"B1\"",
       "  LINEASSIGN  \"B1\"  \"S2\"  SECTION \"R\"  LENGTHOFFI 0.3  RIGIDZONE 0.5\n"
       "  LINEASSIGN  \"C1\"  \"S2\"  SECTION \"R\"  LENGTHOFFI 0  RIGIDZONE 0.0\n"}},
     {"警告: 1 个框架单元的刚域或偏移没有输出 (B1 第 {LENGTHOFFI 0.3} 行)"}},
    // Modifiers of 1 change nothing.
    {"modifiers", kBoth,
     {{"LINEASSIGN  \"B1\"",
       "  LINEASSIGN  \"B1\"  \"S2\"  SECTION \"R\"  JMOD 0.1  I3MOD 0.35\n"
       "  LINEASSIGN  \"C1\"  \"S2\"  SECTION \"R\"  JMOD 1  I3MOD 1.0\n"},
      {"AREAASSIGN  \"F1\"", "  AREAASSIGN  \"F1\"  \"S2\"  SECTION \"SLAB\"  F11MOD 0.25\n"}},
     {"警告: 2 个属性修正系数没有输出 (B1 第 {JMOD 0.1} 行, F1 第 {F11MOD} 行)"}},
    // Insertion points other than the centroid (10) move members off the
    // line both streams draw.
    {"insertion points", kOnlyNew,
     {{"LINEASSIGN  \"B1\"", "  LINEASSIGN  \"B1\"  \"S2\"  SECTION \"R\"  CARDINALPT 8\n"
                             "  LINEASSIGN  \"C1\"  \"S2\"  SECTION \"R\"  CARDINALPT 10\n"}},
     {"警告: 1 个框架单元的插入点没有输出 (按形心线输出) (B1 第 {CARDINALPT 8} 行)"}},
    // Modifiers on the sections and properties themselves, not only on assigns.
    {"section and property modifiers", kBoth,
     {{"FRAMESECTION  \"R\"", "  FRAMESECTION  \"R\"  JMOD 0.1  I3MOD 1\n"},
      {"SHELLPROP  \"SLAB\"", "  SHELLPROP  \"SLAB\"  F11MOD 0.25  F22MOD 0.25\n"}},
     {"警告: 2 个属性修正系数没有输出 (R 第 {JMOD 0.1} 行, SLAB 第 {F11MOD} 行)"}},
    // A membrane floor (a deck, or a slab modelled as one) bends in the streams.
    {"a membrane floor", kOnlyOld,
     {{"SHELLPROP  \"SLAB\"", "  SHELLPROP  \"PLANK\"  MATERIAL \"CONC\"  PROPTYPE \"SLAB\"  TYPE \"MEMBRANE\"  TM 0.2  TB 0.2\n"},
      {"AREAASSIGN  \"F1\"", "  AREAASSIGN  \"F1\"  \"S2\"  SECTION \"PLANK\"\n"}},
     {"警告: 1 个膜属性 (楼板、楼承板) 按有弯曲刚度的壳输出, 其荷载没有像 ETABS 那样传给梁 (PLANK 第 {\"PLANK\"} 行)"}},
    {"a membrane floor and a deck", kOnlyNew,
     {{"SHELLPROP  \"SLAB\"",
       "  SHELLPROP  \"PLANK\"  PROPTYPE  \"Slab\"  MATERIAL \"CONC\"  MODELINGTYPE \"Membrane\"  SLABTHICKNESS 0.2\n"
       "  SHELLPROP  \"DECK\"  PROPTYPE  \"Deck\"  DECKTYPE \"Filled\"  CONCMATERIAL \"CONC\"  DECKSLABDEPTH 0.1\n"
       "  SHELLPROP  \"THIN\"  PROPTYPE  \"Slab\"  MATERIAL \"CONC\"  MODELINGTYPE \"ShellThin\"  SLABTHICKNESS 0.2\n"},
      {"AREAASSIGN  \"F1\"", "  AREAASSIGN  \"F1\"  \"S2\"  SECTION \"PLANK\"\n"
                              "  AREAASSIGN  \"F1\"  \"S2\"  SECTION \"DECK\"\n"}},
     {"警告: 2 个膜属性 (楼板、楼承板) 按有弯曲刚度的壳输出, 其荷载没有像 ETABS 那样传给梁 (PLANK 第 {\"PLANK\"} 行, DECK 第 {\"DECK\"} 行)"}},
    {"diaphragms", kBoth,
     {{"POINTASSIGN  \"1\"", "  POINTASSIGN  \"3\"  \"S1\"  DIAPH \"D1\"\n"},
      {"AREAASSIGN  \"F1\"", "  AREAASSIGN  \"F1\"  \"S2\"  DIAPH \"D2\"\n"}},
     {"警告: 2 个刚性隔板指定没有输出 (3 第 {\"D1\"} 行, F1 第 {\"D2\"} 行)"}},
    // A joint taken out of every diaphragm: nothing is lost, with or without quotes.
    {"disconnected joints", kBoth,
     {{"POINTASSIGN  \"1\"", "  POINTASSIGN  \"3\"  \"S1\"  DIAPH \"DISCONNECTED\"\n"
                             "  POINTASSIGN  \"2\"  \"S1\"  DIAPH DISCONNECTED\n"}},
     {}},
    {"loads", kOnlyOld,
     {{"$ LINE OBJECT LOADS", "  LINELOAD  \"B1\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"DEAD\"  FVAL 12.5\n"},
      {"$ AREA OBJECT LOADS", "  AREALOAD  \"F1\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"LIVE\"  FVAL 2\n"},
      {"$ POINT OBJECT LOADS", "  POINTLOAD  \"2\"  \"S1\"  TYPE \"FORCE\"  LC \"DEAD\"  FZ -10\n"}},
     {"警告: 3 个荷载没有输出 (B1 第 {LINELOAD} 行, F1 第 {AREALOAD} 行, 2 第 {POINTLOAD} 行)"}},
    {"loads", kOnlyNew,
     {{"$ FRAME OBJECT LOADS", "  LINELOAD  \"B1\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"DEAD\"  FVAL 12.5\n"},
      {"$ SHELL OBJECT LOADS", "  AREALOAD  \"F1\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"LIVE\"  FVAL 2\n"},
      {"$ POINT OBJECT LOADS", "  POINTLOAD  \"2\"  \"S1\"  TYPE \"FORCE\"  LC \"DEAD\"  FZ -10\n"}},
     {"警告: 3 个荷载没有输出 (B1 第 {LINELOAD} 行, F1 第 {AREALOAD} 行, 2 第 {POINTLOAD} 行)"}},
};

// The count and the names can stand for different things: two members of section W14X99 give a
// count of 2 but name the section once, at the line that defines it, since that is where the
// dimensions are absent.
TEST(Warnings, EachLossGivesItsLineWithTheCountAndTheFirstCases) {
  for (const LossCase& c : kLosses) {
    for (const Layout layout : {kOld, kNew}) {
      // Leaves out the layout an entry was not written for; its anchors or keywords would not fit
      // there.
      if ((c.layouts == kOnlyOld && layout != kOld) || (c.layouts == kOnlyNew && layout != kNew)) continue;
      SCOPED_TRACE(std::string(kLayoutNames[layout]) + ": " + c.what);
      const std::string model = Model(layout, c.inserts, c.complete);
      std::vector<std::string> expected;
      // Numbers are looked up in the very model that is converted, since the inserts move the
      // lines below them and the two fixtures differ in length.
      for (const std::string& line : c.warnings) expected.push_back(WithLineNumbers(line, model));
      // Whole lists are compared, so a warning too many, one missing or a changed order fails as
      // well as a wrong text.
      EXPECT_EQ(WarningsOf(model), expected);
    }
  }
}

// The counterpart of the table of losses: it goes through the command line, so a warning from
// either part would appear in the printed output.
TEST(Warnings, ACompleteModelConvertsWithoutAnyWarning) {
  for (const Layout layout : {kOld, kNew}) {
    SCOPED_TRACE(kLayoutNames[layout]);
    const CliRun run = Convert(Model(layout), "complete");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("警告"), std::string::npos) << run.out;
    // The output path has to follow the closing lines directly and end the output, which leaves no
    // room for a line in between or after.
    EXPECT_TRUE(run.out.ends_with("=====================================\n已经生成ANSYS INPUT文件至指定目录\n输出文件: " +
                                  std::string(CORVANE_BINARY_DIR) + "/warnings-complete.ans\n"));
  }
}

// The import's warnings follow its closing line, the stream's the export's
// two closing lines.
TEST(Warnings, EachPartLogsItsWarningsAfterItsClosingLines) {
  // The model has one loss for each part: the missing end mark, which the import notices, and a
  // diaphragm, which only the stream leaves out. Each warning can then be pinned to its own place
  // in the output.
  for (const Layout layout : {kOld, kNew}) {
    SCOPED_TRACE(kLayoutNames[layout]);
    const std::string model =
        Model(layout, {{"POINTASSIGN  \"1\"", "  POINTASSIGN  \"3\"  \"S1\"  DIAPH \"D1\"\n"}}, false);
    const CliRun run = Convert(model, "order");
    EXPECT_EQ(run.status, 0) << run.err;
    // The text runs from the import's closing line to the first line of the export, so the warning
    // must stand exactly between the two and nothing else may.
    EXPECT_NE(run.out.find("\n导入模型完成\n警告: 文件不完整: 没有 \"$ END OF MODEL FILE\" 一行, 可能缺少后面的内容\n"
                           "生成 ANSYS 命令流\n"),
              std::string::npos)
        << run.out;
    // The stream's warning comes after the second closing line and before the path of the output
    // file, which stays the last line.
    EXPECT_TRUE(run.out.ends_with("\n(10)生成节点约束\n=====================================\n已经生成ANSYS INPUT文件至指定目录\n" +
                                  WithLineNumbers("警告: 1 个刚性隔板指定没有输出 (3 第 {DIAPH} 行)\n", model) +
                                  "输出文件: " + std::string(CORVANE_BINARY_DIR) + "/warnings-order.ans\n"))
        << run.out;
  }
}

// Of a name defined twice, the later definition is the one every lookup
// finds: the beam runs from where the later point 1 stands, along the later
// line B1, with the later section R.
TEST(Warnings, ANameDefinedTwiceResolvesToTheLaterDefinition) {
  // Point 1, line B1 and section R are each defined a second time with other values. With the
  // first definitions the beam would run from (2, 0) to (6, 0) and be 0.6 deep, so each check
  // below can tell the two apart.
  Session s;
  ASSERT_EQ(s.Import(Model(kOld, {{"FRAMESECTION  \"R\"", "  FRAMESECTION  \"R\"  MATERIAL \"CONC\"  SHAPE \"Rectangular\"  D 0.8  B 0.4\n"},
                                  {"POINT \"3\"", "  POINT \"1\"  9 9\n"},
                                  {"LINE  \"B1\"", "  LINE  \"B1\"  BEAM  \"3\"  \"1\"  0\n"}})),
            "");
  const Building& m = s.model();
  // The column and the beam: a line defined twice adds no member, because members come from the
  // assigns. The check is fatal since members[1] is read next.
  ASSERT_EQ(m.members.size(), 2u);
  // Members stand in the order of their assigns, and C1 is assigned before B1.
  const Member& beam = m.members[1];
  EXPECT_EQ(beam.name, "B1");
  EXPECT_EQ(beam.endI.x, 6);  // point 3
  EXPECT_EQ(beam.endI.y, 5);
  EXPECT_EQ(beam.endJ.x, 9);  // the later point 1
  EXPECT_EQ(beam.endJ.y, 9);
  // Must come before the index below: kNone is no valid position in frameSections.
  ASSERT_NE(beam.section, kNone);
  EXPECT_EQ(m.frameSections[static_cast<size_t>(beam.section)].depth, 0.8);
  // at() throws when the list is empty, where an index would read outside it.
  EXPECT_EQ(m.warnings.at(0).kind, "duplicate-name");
  // One each for the section, the point and the line.
  EXPECT_EQ(m.warnings.at(0).count, 3);
}

// --- Orientation keypoints of large models ---------------------------------

TEST(OrientationKeypoints, BaseAboveEveryJointNumber) {
  // Up to 300,000 joints the base stays at 300,000; beyond that it is the number of joints rounded
  // up to a full 100,000. For example 360,600 gives 400,000. A base equal to the number of joints
  // is enough, as with 400,000, because the first keypoint gets base + 1.
  const struct {
    size_t joints;
    std::int32_t base;
  } cases[] = {
      {0, 300000},      {9, 300000},      {299999, 300000}, {300000, 300000},
      {300001, 400000}, {360600, 400000}, {400000, 400000}, {400001, 500000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.joints);
    Building building;
    // Only the number of joints matters here, so default ones do and no model has to be imported.
    building.joints.resize(c.joints);
    // A single member, which needs one orientation keypoint; it is the 1 in the warning expected
    // below.
    building.members.resize(1);
    EXPECT_EQ(OrientationKeypointBase(building), c.base);
    const std::vector<Warning> warnings = StreamWarnings(building);
    // The usual base means that nothing was renumbered, so there is nothing to warn about, not
    // even at exactly 300,000 joints.
    if (c.base == 300000) {
      EXPECT_TRUE(warnings.empty());
    } else {
      ASSERT_EQ(warnings.size(), 1u);
      // The warning names the first renumbered keypoint, base + 1, for instance K,400001 for
      // 300,001 joints.
      EXPECT_EQ(WarningLine(warnings[0]),
                "警告: 结点多于 300000 个: 1 个方向结点改在结点编号之后编号 (K," + std::to_string(c.base + 1) + ")");
    }
  }
}

// The numbers of all keypoints of the stream, in order.
std::vector<long> KeypointNumbers(const Lines& stream) {
  // Keeps the order of the stream and any repeats, so that the callers can check both.
  std::vector<long> numbers;
  for (const std::string_view line : stream)
    if (line.starts_with("K,")) numbers.push_back(std::stol(std::string(line.substr(2, line.find(',', 2) - 2))));
  return numbers;
}

// The keypoint each member's line is oriented by (LATT's fifth value).
std::vector<long> OrientationOfLines(const Lines& stream) {
  // One number per line element command found, in the order of the stream, so that it can be
  // compared with the members in theirs.
  std::vector<long> numbers;
  for (const std::string_view line : stream) {
    // In ANSYS input "$" joins several commands on one line, so LATT is looked for inside the line
    // and not at its start.
    const size_t at = line.find("$LATT,");
    if (at == std::string_view::npos) continue;
    // Starts at the first value, behind the 6 bytes of "$LATT,". Four steps past a comma each then
    // lead to the fifth value. The line must have these commas: a failed find would give npos + 1,
    // which is 0, and start over at the beginning.
    size_t field = at + 6;
    for (int k = 0; k < 4; ++k) field = line.find(',', field) + 1;
    numbers.push_back(std::stol(std::string(line.substr(field, line.find(',', field) - field))));
  }
  return numbers;
}

// Five stories over 60,100 points: 360,600 joints. Beam B1 on story 4 ends
// at joints 300,001 and 300,002, the numbers the orientation keypoints of
// the first members had.
std::string LargeModel() {
  // Joints are numbered level by level from the base, 60,100 on each of the six levels. Point
  // 59601 on story 4 is therefore joint 4 * 60,100 + 59,601 = 300,001.
  std::string text = "$ File\n$ STORIES - IN SEQUENCE FROM TOP\n";
  // Counts down because the section lists the stories from the top.
  for (int k = 5; k >= 1; --k) text += "  STORY \"S" + std::to_string(k) + "\"  HEIGHT 3\n";
  text +=
      "  STORY \"BASE\"  ELEV 0\n\n$ MATERIAL PROPERTIES\n"
      "  MATERIAL  \"CONC\"  M 2.4  W 23.6  TYPE \"ISOTROPIC\"  E 3E+07  U 0.2\n\n$ FRAME SECTIONS\n"
      "  FRAMESECTION  \"R\"  MATERIAL \"CONC\"  SHAPE \"Rectangular\"  D 0.6  B 0.3\n\n$ POINT COORDINATES\n";
  // A point line is at most 24 bytes long, so 28 for each leaves room and the loop does not have
  // to move the text as it grows.
  text.reserve(text.size() + 60100 * 28 + 1000);
  // The remainder and the quotient by 1000 lay the points out in rows: 59601 is at (601, 59). No
  // two points share a place, so none of the joints can coincide.
  for (int p = 1; p <= 60100; ++p)
    text += "  POINT \"" + std::to_string(p) + "\"  " + std::to_string(p % 1000) + " " + std::to_string(p / 1000) + "\n";
  // Three members on different stories: B1 has the critical joint numbers, C1 ends at the very
  // last joint, 360,600, and B2 lies low in the numbering, at joints 60,101 and 60,102.
  return text +
         "\n$ LINE CONNECTIVITIES\n"
         "  LINE  \"B1\"  BEAM  \"59601\"  \"59602\"  0\n"
         "  LINE  \"C1\"  COLUMN  \"60100\"  \"60100\"  1\n"
         "  LINE  \"B2\"  BEAM  \"1\"  \"2\"  0\n\n"
         "$ LINE ASSIGNS\n"
         "  LINEASSIGN  \"B1\"  \"S4\"  SECTION \"R\"\n"
         "  LINEASSIGN  \"C1\"  \"S5\"  SECTION \"R\"  ANG  90\n"
         "  LINEASSIGN  \"B2\"  \"S1\"  SECTION \"R\"\n\n"
         "$ END OF MODEL FILE\n";
}

// With the base left at 300,000 the three orientation keypoints would be 300,001 to 300,003, and
// the first two would redefine the ends of beam B1.
TEST(OrientationKeypoints, MoreThan300000JointsGiveNoKeypointNumberTwice) {
  Session s;
  ASSERT_EQ(s.Import(LargeModel()), "");
  // The rest of the test has meaning only with this number of joints, so it is fatal.
  ASSERT_EQ(s.model().joints.size(), 360600u);
  const Lines stream = SplitIntoLines(s.Stream());
  const std::vector<long> numbers = KeypointNumbers(stream);
  // A set drops repeats; it has as many elements as the list only when no number occurs twice.
  const std::set<long> distinct(numbers.begin(), numbers.end());
  EXPECT_EQ(distinct.size(), numbers.size()) << "a keypoint number is given twice";
  // The joints of the members' ends, then one orientation keypoint each.
  EXPECT_EQ(numbers, (std::vector<long>{60101, 60102, 300001, 300002, 300500, 360600, 400001, 400002, 400003}));
  // Each of the three lines must refer to its own new keypoint. Renumbering the K commands alone
  // would leave the lines pointing at the ends of other members.
  EXPECT_EQ(OrientationOfLines(stream), (std::vector<long>{400001, 400002, 400003}));
  std::vector<std::string> warnings;
  for (const Warning& warning : StreamWarnings(s.model())) warnings.push_back(WarningLine(warning));
  EXPECT_EQ(warnings, std::vector<std::string>{"警告: 结点多于 300000 个: 3 个方向结点改在结点编号之后编号 (K,400001)"});
}

// The other side of the limit: small models must keep the numbers that start at 300,001 and give
// no warning.
TEST(OrientationKeypoints, SmallerModelsKeepTheirNumbersFrom300001) {
  for (const Layout layout : {kOld, kNew}) {
    SCOPED_TRACE(kLayoutNames[layout]);
    Session s;
    ASSERT_EQ(s.Import(Model(layout)), "");
    const Lines stream = SplitIntoLines(s.Stream());
    const std::vector<long> numbers = KeypointNumbers(stream);
    EXPECT_EQ(std::set<long>(numbers.begin(), numbers.end()).size(), numbers.size());
    // The orientation keypoints come last, one for the column and one for the beam, so the final
    // two numbers are theirs.
    EXPECT_EQ(std::vector<long>(numbers.end() - 2, numbers.end()), (std::vector<long>{300001, 300002}));
    EXPECT_EQ(OrientationOfLines(stream), (std::vector<long>{300001, 300002}));
    EXPECT_TRUE(StreamWarnings(s.model()).empty());
  }
}

// --- Where an import error was met -----------------------------------------

struct ErrorCase {
  // For the failure trace, as in LossCase.
  const char* what;
  Layouts layouts;
  // A single line whose number cannot be read; nothing else in the model is wrong, so the error
  // can only come from it.
  Insert insert;
  // The message, "{needle}" for the line that holds the needle.
  const char* error;
};

// The first line of a message quotes the word that could not be read, the second gives the line
// number and the line itself without its outer blanks; blanks inside it stay as they are. A comma
// is not taken as a decimal point, and 3.5 is refused where a count is expected. In the line loads
// the 60th byte is the F of FVAL, so the text is cut there, before the faulty word.
const ErrorCase kErrors[] = {
    {"a story height", kBoth, {"STORY \"S2\"", "  STORY \"S1B\"  HEIGHT 2,5\n"},
     "'2,5' is not a valid floating point value\n第 {S1B} 行: STORY \"S1B\"  HEIGHT 2,5"},
    {"a material", kOnlyOld, {"MATERIAL  \"CONC\"", "  MATERIAL  \"M2\"  M 2.4  W 1  TYPE \"I\"  E x  U 0.2\n"},
     "'x' is not a valid floating point value\n第 {M2} 行: MATERIAL  \"M2\"  M 2.4  W 1  TYPE \"I\"  E x  U 0.2"},
    {"a material", kOnlyNew, {"MATERIAL  \"CONC\"", "  MATERIAL  \"M2\"  E x\n"},
     "'x' is not a valid floating point value\n第 {M2} 行: MATERIAL  \"M2\"  E x"},
    {"a section depth", kOnlyOld, {"FRAMESECTION  \"R\"", "  FRAMESECTION  \"S\"  MATERIAL \"CONC\"  SHAPE \"Circle\"  D 0,5\n"},
     "'0,5' is not a valid floating point value\n第 {0,5} 行: FRAMESECTION  \"S\"  MATERIAL \"CONC\"  SHAPE \"Circle\"  D 0,5"},
    {"a section depth", kOnlyNew, {"FRAMESECTION  \"R\"", "  FRAMESECTION  \"S\"  SHAPE \"Concrete Circle\"  D 0,5\n"},
     "'0,5' is not a valid floating point value\n第 {0,5} 行: FRAMESECTION  \"S\"  SHAPE \"Concrete Circle\"  D 0,5"},
    {"a coordinate", kBoth, {"POINT \"3\"", "  POINT \"4\"  1,5 0\n"},
     "'1,5' is not a valid floating point value\n第 {\"4\"} 行: POINT \"4\"  1,5 0"},
    {"a count of corners", kBoth, {"AREA \"F1\"", "  AREA \"F2\"  FLOOR  3.5  \"1\"  \"2\"  \"3\"  0  0  0\n"},
     "'3.5' is not a valid integer value\n第 {F2} 行: AREA \"F2\"  FLOOR  3.5  \"1\"  \"2\"  \"3\"  0  0  0"},
    {"an angle", kBoth, {"LINEASSIGN  \"B1\"", "  LINEASSIGN  \"B1\"  \"S2\"  SECTION \"R\"  ANG  zero\n"},
     "'zero' is not a valid floating point value\n第 {zero} 行: LINEASSIGN  \"B1\"  \"S2\"  SECTION \"R\"  ANG  zero"},
    // Longer than 60 bytes: the start, then " ...".
    {"a line load", kOnlyOld,
     {"$ LINE OBJECT LOADS", "  LINELOAD  \"B1\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"DEAD\"  FVAL 1,5\n"},
     "'1,5' is not a valid floating point value\n第 {LINELOAD} 行: LINELOAD  \"B1\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"DEAD\"  F ..."},
    {"a line load", kOnlyNew,
     {"$ FRAME OBJECT LOADS", "  LINELOAD  \"B1\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"DEAD\"  FVAL 1,5\n"},
     "'1,5' is not a valid floating point value\n第 {LINELOAD} 行: LINELOAD  \"B1\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"DEAD\"  F ..."},
};

// The import stops at the faulty line, so there is one message and no list of warnings.
TEST(ImportErrors, ABadNumberNamesItsLine) {
  for (const ErrorCase& c : kErrors) {
    for (const Layout layout : {kOld, kNew}) {
      if ((c.layouts == kOnlyOld && layout != kOld) || (c.layouts == kOnlyNew && layout != kNew)) continue;
      SCOPED_TRACE(std::string(kLayoutNames[layout]) + ": " + c.what);
      const std::string model = Model(layout, {c.insert});
      Session s;
      EXPECT_EQ(s.Import(model), WithLineNumbers(c.error, model));
      // A failed import must not leave a half-read model behind in the session.
      EXPECT_FALSE(s.building.has_value());
    }
  }
}

// The command line shows both lines on standard error, the full stop after
// the first.
TEST(ImportErrors, TheCommandLineShowsBothLines) {
  // Same insert as the coordinate case above, now through the command line.
  const std::string model = Model(kNew, {{"POINT \"3\"", "  POINT \"4\"  1,5 0\n"}});
  const CliRun run = Convert(model, "error");
  // A failed import gives exit status 1, and its message goes to the error stream.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, WithLineNumbers("'1,5' is not a valid floating point value.\n第 {\"4\"} 行: POINT \"4\"  1,5 0\n", model));
}

// The story section is what the import recognizes a model by. Its message has a second line here
// too, but with the reason instead of a line number, since no single line is at fault.
TEST(ImportErrors, AFileWithoutStoriesIsNoE2kFile) {
  std::string binary;
  // A fixed start value makes the bytes the same on each run, so a failure can be repeated.
  std::uint32_t seed = 2024;
  for (int i = 0; i < 2048; ++i) {
    // Unsigned arithmetic wraps at 2^32 by definition, which this generator depends on.
    seed = seed * 1103515245u + 12345u;
    // The top byte is taken because the low bits of such a generator repeat after a short period.
    binary += static_cast<char>(seed >> 24);
  }
  const struct {
    const char* what;
    // A std::string and not a C string, because the bytes may include zeros. The picture gives its
    // length, 16, for the same reason: without it the text would end at the first zero.
    std::string bytes;
  } cases[] = {
      {"an empty file", ""},
      {"binary bytes", binary},
      {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
      {"a text of another kind", "Dear reader,\n\nthis is a letter.\n"},
      {"a model whose story section is misnamed",
       "$ File\n$ STORY - IN SEQUENCE FROM TOP\n  STORY \"S1\"  HEIGHT 3\n  STORY \"BASE\"  ELEV 0\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    EXPECT_EQ(s.Import(c.bytes),
              "Range check error\n这不是 ETABS 的 e2k 模型文件: 没有 \"$ STORIES - IN SEQUENCE FROM TOP\" 一节");
  }
}

// True when the bytes are UTF-8 throughout.
bool IsUtf8(std::string_view text) {
  // Moves from character to character: the lead byte gives the length, and the bytes behind it
  // must be continuation bytes.
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits tell the length: 0xE6, the first byte of 楼, shifted right by 4 gives 0xE and
    // so 3 bytes. Anything else gives 0, a continuation byte in the lead's place included.
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // The second condition catches a character whose last bytes were cut off at the end of the
    // text, before the loop below would read past it.
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// A story line that stops the import, with a name that makes it long: the
// message shows at most its first 60 bytes, without the blanks around it,
// and never a part of a character.
TEST(ImportErrors, ALongLineIsCutAtSixtyBytesBetweenCharacters) {
  // With characters of 2 and of 4 bytes the cut falls after byte 59, as 7 + 26 * 2 and 7 + 13 * 4
  // both make 59 and one more character would pass 60. The line with 42 letters has exactly 7 + 42
  // + 11 = 60 bytes and is shown whole. With 43 letters byte 60 is the blank after HEIGHT; it is
  // dropped, so only one blank stands before the dots.
  const struct {
    const char* what;
    std::string name;
    std::string shown;  // the line as the message shows it
  } cases[] = {
      // "STORY \"" is 7 bytes: the 18th character of 3 bytes spans bytes 58 to 60.
      {"characters of 3 bytes", Repeated("楼", 20), "STORY \"" + Repeated("楼", 17) + " ..."},
      {"characters of 2 bytes", Repeated("é", 30), "STORY \"" + Repeated("é", 26) + " ..."},
      {"characters of 4 bytes", Repeated("\xF0\x9F\x8F\xA2", 15), "STORY \"" + Repeated("\xF0\x9F\x8F\xA2", 13) + " ..."},
      {"exactly 60 bytes", Repeated("A", 42), "STORY \"" + Repeated("A", 42) + "\"  HEIGHT x"},
      {"61 bytes", Repeated("A", 43), "STORY \"" + Repeated("A", 43) + "\"  HEIGHT ..."},
  };
  for (const Layout layout : {kOld, kNew}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kLayoutNames[layout]) + ": " + c.what);
      // The blanks around the line are cut; the version 9 layout takes a tab
      // for a part of a word.
      const std::string blanks = layout == kOld ? "   " : " \t ";
      // The line built here is a temporary that Insert only views; it lives until the end of this
      // statement, which is long enough for Model to copy it.
      const std::string model =
          Model(layout, {{"STORY \"S2\"", blanks + "STORY \"" + c.name + "\"  HEIGHT x" + blanks + "\n"}});
      Session s;
      const std::string error = s.Import(model);
      EXPECT_EQ(error, "'x' is not a valid floating point value\n第 7 行: " + c.shown);
      EXPECT_TRUE(IsUtf8(error));
    }
  }
}

// The stop goes at the end of the first line, and only if none is there yet. The line quoted from
// the file is left as it is, whether it ends in a stop or not.
TEST(ImportErrors, TheFullStopEndsTheFirstLineOnly) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"Range check error", "Range check error."},
      {"Range check error.", "Range check error."},
      {"'x' is not a valid floating point value\n第 7 行: STORY \"S\"  HEIGHT x",
       "'x' is not a valid floating point value.\n第 7 行: STORY \"S\"  HEIGHT x"},
      {"Done.\n第 2 行: POINT 1 0 0", "Done.\n第 2 行: POINT 1 0 0"},
      {"Bad\n第 3 行: ends in a stop.", "Bad.\n第 3 行: ends in a stop."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(UserMessage(c.message), c.shown);
  }
}

}  // namespace
}  // namespace corvane::testing
