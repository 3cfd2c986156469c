#include "text/tokenizer.h"

namespace corvane {
namespace {

void AppendStripped(std::string& out, std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '"') out += c;
}

bool IsTrimmable(char c) { return static_cast<unsigned char>(c) <= 32; }

bool IsBlankLine(std::string_view line) {
  for (char c : line)
    if (!IsTrimmable(c)) return false;
  return true;
}

}  // namespace

std::string StripQuotes(std::string_view text) {
  std::string out;
  AppendStripped(out, text);
  return out;
}

void Scanner::EmptyWords(int last) {
  for (int k = 1; k <= last; ++k) Tokens[static_cast<size_t>(k)].clear();
}

void Scanner::SplitLine(std::string_view line) {
  EmptyWords(30);
  constexpr int kMaxBoundaries = 40;
  // Positions count from 1; position 0 looks at the first character again.
  size_t boundary[kMaxBoundaries + 1];
  int count = 0;
  const size_t n = line.size();
  auto record = [&](size_t position) {
    if (count < kMaxBoundaries) boundary[++count] = position;
  };
  for (size_t i = 0; i <= n; ++i) {
    const size_t position = i == 0 ? 1 : i;
    if (n > 0 && line[position - 1] == ' ' && (count == 0 || boundary[count] != i - 1)) {
      record(i);
    }
    if (i == n) record(n + 1);
  }
  for (int m = 1; m + 2 <= count; ++m) {
    const size_t from = boundary[m + 1];    // 1-based, inclusive
    const size_t to = boundary[m + 2] - 1;  // 1-based, inclusive
    std::string& word = Tokens[static_cast<size_t>(m)];
    word.clear();
    if (from >= 1 && to >= from) AppendStripped(word, line.substr(from - 1, to - from + 1));
  }
}

void Scanner::FindSection(const Lines& lines, std::string_view header) {
  SecEnd = 0;
  SecHead = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line == header) SecHead = static_cast<std::int32_t>(i);
    if (SecEnd == 0 && SecHead != 0 && IsBlankLine(line)) SecEnd = static_cast<std::int32_t>(i);
  }
}

}  // namespace corvane
