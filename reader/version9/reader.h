#pragma once
// The e2k layout of program version 9: each section read word by word at
// fixed positions, with the line tokenizer's own way of cutting words.
#include <cstdint>
#include <string_view>

#include "reader/linker.h"
#include "text/keywords.h"
#include "text/lines.h"
#include "text/numbers.h"
#include "text/tokenizer.h"

namespace corvane::version9 {

struct Reader {
  Reader(const Lines& fileLines, Linker& linker) : lines(fileLines), link(linker), marks(SectionMarks(fileLines)) {}

  const Lines& lines;
  Linker& link;
  Scanner scan;
  // Line SecHead + i split by keywords (Keywords(i)), its room kept from
  // line to line.
  KeywordLine keywords;
  // The lines a section search looks at, found once for all sections.
  std::vector<size_t> marks;

  // Locates a section; returns L, the lines from the header down to the
  // first empty line after it, not counting that line.
  std::int32_t Find(std::string_view header) {
    link.At(0);
    scan.FindSection(lines, header, marks);
    return scan.SecEnd - scan.SecHead;
  }
  // Splits line SecHead + i of the section.
  void Split(std::int32_t i) {
    link.At(LineNumber(i));
    scan.SplitLine(Text(i));
  }
  // Line SecHead + i's words for reading by keyword.
  const KeywordLine& Keywords(std::int32_t i) {
    keywords.Split(Text(i));
    return keywords;
  }
  // Empties words 1 to 40 and splits line SecHead + i.
  void SplitClean(std::int32_t i) {
    link.At(LineNumber(i));
    scan.SplitLine(Text(i), 40);
  }
  std::string_view Text(std::int32_t i) const { return lines[static_cast<size_t>(scan.SecHead + i)]; }
  std::string_view Word(int k) const { return scan.Word(k); }
  // The file's line number (from 1) of line SecHead + i of the section.
  std::int32_t LineNumber(std::int32_t i) const { return scan.SecHead + i + 1; }
};

// The word after the first `key` from word `from` on (the one after that
// when a run of blanks left it empty), or "" when the key is absent: words
// up to `last` only, the ones the line's split emptied first (30 for
// Split, 40 for SplitClean), so that no word of an earlier line is taken.
std::string_view WordAfter(const Reader& r, std::string_view key, int from, int last);

void ReadStories(Reader& r);
void ReadMaterials(Reader& r);
void ReadFrameSections(Reader& r);
void ReadPoints(Reader& r);
void ReadSupports(Reader& r);
void ReadLineConnectivities(Reader& r);
void ReadAreaConnectivities(Reader& r);
void ReadShellProperties(Reader& r);
void ReadLineAssigns(Reader& r);
void ReadLineLoads(Reader& r);
void ReadAreaAssigns(Reader& r);
void ReadAreaLoads(Reader& r);
void ReadPointLoads(Reader& r);
void ReadLoadPatterns(Reader& r);
void ReadLoadDefinitions(Reader& r);

}  // namespace corvane::version9
