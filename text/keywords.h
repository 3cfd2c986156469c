#pragma once
// Words of an e2k line for readers that find values by their keywords rather
// than by position. Blanks (and tabs) separate words, a run of them counting
// as one separator; a text in double quotes is one word without its quotes,
// blanks inside it kept, and its closing quote ends the word even when a
// keyword follows without a blank (RELEASE "TI M2I"LENGTHOFFI 0.275). A quote
// left open runs to the end of the line.
//
// The words are views into the line, which must outlive them.
#include <cstddef>
#include <string_view>
#include <vector>

namespace corvane {

// The line without the blanks and tabs at its end: a section's header as
// the lines of a file are compared with it.
inline std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return line;
}

class KeywordLine {
 public:
  KeywordLine() = default;
  explicit KeywordLine(std::string_view line) { Split(line); }

  void Split(std::string_view line) {
    words_.clear();
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
      if (IsSeparator(line[i])) {
        ++i;
        continue;
      }
      if (line[i] == '"') {
        const size_t from = i + 1;
        size_t to = line.find('"', from);
        if (to == std::string_view::npos) to = n;
        words_.push_back({line.substr(from, to - from), true});
        i = to < n ? to + 1 : n;
        continue;
      }
      const size_t from = i;
      while (i < n && !IsSeparator(line[i]) && line[i] != '"') ++i;
      words_.push_back({line.substr(from, i - from), false});
    }
  }

  size_t size() const { return words_.size(); }
  // Word k counted from 0; the empty word beyond the end.
  std::string_view operator[](size_t k) const { return k < words_.size() ? words_[k].text : std::string_view(); }
  bool Quoted(size_t k) const { return k < words_.size() && words_[k].quoted; }

  // Index of the first word from `from` on that is `key` written without
  // quotes, or size() when there is none. A quoted name never counts as a
  // keyword, so a section named "D" is not taken for the depth.
  size_t Find(std::string_view key, size_t from = 0) const {
    for (size_t k = from; k < words_.size(); ++k)
      if (!words_[k].quoted && words_[k].text == key) return k;
    return words_.size();
  }
  bool Has(std::string_view key) const { return Find(key) < words_.size(); }
  // The word after the first `key`, or nothing (an empty view with
  // `found` false) when the key is absent.
  struct Value {
    std::string_view text;
    bool found = false;
  };
  Value After(std::string_view key) const {
    const size_t k = Find(key);
    if (k >= words_.size()) return {};
    return {(*this)[k + 1], true};
  }

 private:
  static bool IsSeparator(char c) { return c == ' ' || c == '\t'; }
  struct Word {
    std::string_view text;
    bool quoted;
  };
  std::vector<Word> words_;
};

}  // namespace corvane
