#pragma once
// The line tokenizer written the plain way, step by step as the file format
// defines it, to check the fast Scanner against: the same lines, and the same
// calls to empty words between them, must leave the same words.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/lines.h"
#include "text/tokenizer.h"

namespace corvane::fuzzing {

class ReferenceScanner {
 public:
  std::array<std::string, 51> Tokens;

  void EmptyWords(int last) {
    for (int k = 1; k <= last; ++k) Tokens[static_cast<size_t>(k)].clear();
  }

  void SplitLine(std::string_view line) {
    EmptyWords(30);
    // Boundaries, 1-based positions; position 0 looks at the first
    // character again. Only the first 40 are kept.
    std::vector<size_t> b;
    auto record = [&](size_t position) {
      if (b.size() < 40) b.push_back(position);
    };
    const size_t n = line.size();
    for (size_t i = 0; i <= n; ++i) {
      if (n > 0) {
        const char c = line[(i == 0 ? 1 : i) - 1];
        if (c == ' ' && (b.empty() || b.back() + 1 != i)) record(i);
      }
      if (i == n) record(n + 1);
    }
    // Word m runs from boundary m + 1 to the position before boundary m + 2.
    for (size_t m = 1; m + 2 <= b.size(); ++m) {
      const size_t from = b[m], to = b[m + 1] - 1;
      Tokens[m] = StripQuotes(line.substr(from - 1, to - from + 1));
    }
  }
};

// Splits every line with both scanners, emptying words 1 to 40 before some
// lines as the readers that look above word 30 do, and compares all words
// after each line. Returns a description of the first difference, or "".
inline std::string CompareTokenizers(const Lines& lines) {
  Scanner fast;
  ReferenceScanner plain;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Which call comes first depends on the line, so that any mix occurs.
    const int empty = lines[i].empty() ? 0 : static_cast<unsigned char>(lines[i].back()) % 3 == 0 ? 40 : 0;
    if (empty) {
      fast.EmptyWords(empty);
      plain.EmptyWords(empty);
    }
    fast.SplitLine(lines[i]);
    plain.SplitLine(lines[i]);
    for (size_t k = 0; k < plain.Tokens.size(); ++k) {
      if (fast.Tokens[k] != plain.Tokens[k]) {
        return "line " + std::to_string(i + 1) + ", word " + std::to_string(k) + ": \"" + fast.Tokens[k] +
               "\" instead of \"" + plain.Tokens[k] + "\"";
      }
    }
  }
  // A section search that looks at the marked lines only finds what one
  // through every line finds, for the first lines that may be headers.
  const std::vector<size_t> marks = SectionMarks(lines);
  size_t headers = 0;
  for (size_t i = 0; i < lines.size() && headers < 8; ++i) {
    if (lines[i].empty() || lines[i][0] != '$') continue;
    ++headers;
    Scanner everyLine, markedLines;
    everyLine.FindSection(lines, lines[i]);
    markedLines.FindSection(lines, lines[i], marks);
    if (everyLine.SecHead != markedLines.SecHead || everyLine.SecEnd != markedLines.SecEnd)
      return "section " + std::string(lines[i]) + " at line " + std::to_string(i + 1);
  }
  return "";
}

}  // namespace corvane::fuzzing
