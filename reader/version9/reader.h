#pragma once
// The e2k layout of program version 9: each section read word by word at
// fixed positions, with the line tokenizer's own way of cutting words.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

#include "reader/extras.h"
#include "reader/linker.h"
#include "reader/version9/lines_ahead.h"
#include "text/keywords.h"
#include "text/lines.h"
#include "text/numbers.h"
#include "text/tokenizer.h"

namespace corvane::version9 {

struct Reader {
  // `ahead`: the supports, the member and shell assigns and their loads
  // are read ahead on a second thread (LinesAhead).
  Reader(const Lines& fileLines, Linker& linker, bool ahead = false);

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
    CatchUp();
    taken_ = false;
    link.At(0);
    // Supports are split ahead as from a scanner that holds no word after
    // 30; a scanner that does splits them itself (and so every later line).
    aheadSection_ = ahead_ && IsReadAhead(header) && (header != kPointAssigns || scan.LastWord() <= 30);
    scan.FindSection(lines, header, marks);
    return scan.SecEnd - scan.SecHead;
  }
  // Splits line SecHead + i of the section.
  void Split(std::int32_t i) {
    link.At(LineNumber(i));
    if (TakeAhead(i)) return;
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
    if (TakeAhead(i)) return;
    scan.SplitLine(Text(i), 40);
  }
  // What line SecHead + i, split last, says on its own, as a line of a
  // section of this kind.
  const PreparedLine& Prepared(TableKind kind, std::int32_t i) {
    if (taken_) {
      if (takenLine_->complete) return *takenLine_;
      PrepareLine(kind, Text(i), takenWords_, keywords, prepared_);
      return prepared_;
    }
    std::string_view words[41];
    const int count = std::min(scan.LastWord(), 40);
    for (int k = 1; k <= count; ++k) words[k] = scan.Word(k);
    PrepareLine(kind, Text(i), {words, count}, keywords, prepared_);
    return prepared_;
  }
  std::string_view Text(std::int32_t i) const { return lines[static_cast<size_t>(scan.SecHead + i)]; }
  // Word k of the line split last, from 1; every word after LastWord() is
  // empty.
  std::string_view Word(int k) const { return taken_ ? takenWords_.Word(k) : std::string_view(scan.Word(k)); }
  int LastWord() const { return taken_ ? takenWords_.count : scan.LastWord(); }
  // The words of the line split last, for the notes of an assign line.
  AssignWords Assign() const { return taken_ ? takenWords_.Assign() : AssignWords{nullptr, &scan}; }
  // The file's line number (from 1) of line SecHead + i of the section.
  std::int32_t LineNumber(std::int32_t i) const { return scan.SecHead + i + 1; }

 private:
  // Line SecHead + i from the lines read ahead, when the section is read
  // ahead; otherwise the scanner is brought up to the line before.
  bool TakeAhead(std::int32_t i) {
    if (aheadSection_ && ahead_->Take(static_cast<size_t>(scan.SecHead + i), takenWords_, takenLine_)) {
      taken_ = pending_ = true;
      return true;
    }
    CatchUp();
    taken_ = false;
    return false;
  }
  // Lines read ahead leave the scanner as it was; before it splits again,
  // it takes the words of the last of them, as if it had split them all.
  void CatchUp() {
    if (!pending_) return;
    scan.SetWords(takenWords_.words, takenWords_.count);
    pending_ = false;
  }
  std::unique_ptr<LinesAhead> ahead_;
  bool aheadSection_ = false;  // the section found last is read ahead
  bool taken_ = false;         // the line split last was read ahead
  SplitWords takenWords_;
  const PreparedLine* takenLine_ = nullptr;
  PreparedLine prepared_;
  bool pending_ = false;  // the scanner has not taken the words of the line taken last
};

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
