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
  for (int k = 1; k <= last; ++k) {
    std::string& word = Tokens[static_cast<size_t>(k)];
    if (!word.empty()) word.clear();
  }
}

namespace {

// `text` with blanks and quotes removed, written over `word`.
void AssignStripped(std::string& word, std::string_view text) {
  constexpr size_t kShort = 64;
  if (text.size() > kShort) {
    word.clear();
    AppendStripped(word, text);
    return;
  }
  char kept[kShort];
  size_t count = 0;
  for (char c : text) {
    kept[count] = c;
    count += (c != ' ') & (c != '"');
  }
  word.assign(kept, count);
}

}  // namespace

void Scanner::SplitLine(std::string_view line) {
  constexpr int kMaxBoundaries = 40;
  // Positions count from 1; position 0 looks at the first character again,
  // so a leading blank records 0 and never 1.
  size_t boundary[kMaxBoundaries + 1];
  int count = 0;
  const size_t n = line.size();
  const char* text = line.data();
  if (n > 0 && text[0] == ' ') boundary[++count] = 0;
  for (size_t i = 1; i <= n && count < kMaxBoundaries; ++i) {
    if (text[i - 1] == ' ' && (count == 0 || boundary[count] != i - 1)) boundary[++count] = i;
  }
  if (count < kMaxBoundaries) boundary[++count] = n + 1;
  // Word m runs from boundary m + 1 to the position before boundary m + 2.
  // Every word up to 30 that the line does not reach is emptied.
  int written = 0;
  for (int m = 1; m + 2 <= count; ++m) {
    const size_t from = boundary[m + 1];    // 1-based, inclusive
    const size_t to = boundary[m + 2] - 1;  // 1-based, inclusive
    std::string& word = Tokens[static_cast<size_t>(m)];
    if (from >= 1 && to >= from) {
      AssignStripped(word, line.substr(from - 1, to - from + 1));
    } else if (!word.empty()) {
      word.clear();
    }
    written = m;
  }
  for (int k = written + 1; k <= 30; ++k) {
    std::string& word = Tokens[static_cast<size_t>(k)];
    if (!word.empty()) word.clear();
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
