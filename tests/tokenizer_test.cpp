#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/reference_tokenizer.h"
#include "text/tokenizer.h"

namespace corvane {
namespace {

// The words a line gives, Tokens[1] up to the last non-empty word written.
std::vector<std::string> WordsOf(std::string_view line) {
  Scanner scan;
  scan.SplitLine(line);
  int last = 0;
  for (int k = 1; k <= 50; ++k)
    if (!scan.Tokens[static_cast<size_t>(k)].empty()) last = k;
  return {scan.Tokens.begin() + 1, scan.Tokens.begin() + 1 + last};
}

using Words = std::vector<std::string>;

TEST(SplitLine, CutsWordsAtRecordedBoundaries) {
  const struct {
    std::string line;
    Words words;
  } cases[] = {
      {"  STORY \"STORY3\"  HEIGHT 3.5  MASTERSTORY \"Yes\"  ",
       {"STORY", "STORY3", "HEIGHT", "3.5", "MASTERSTORY", "Yes"}},
      {"  STORY BASE  ELEV 0", {"STORY", "BASE", "ELEV", "0"}},
      {"  LINE  C1  COLUMN  1  1  0", {"LINE", "C1", "COLUMN", "1", "1", "0"}},
      {"   LINE C1", {"LINE", "C1"}},                       // three leading blanks
      {" STORY S1 HEIGHT 3", {"S1", "HEIGHT", "3"}},           // one leading blank
      {"STORY S1 HEIGHT 3", {"HEIGHT", "3"}},                  // no leading blank
      {"    STORY S1", {"", "STORY", "S1"}},                   // four leading blanks
      {"  A   B", {"A", "", "B"}},                             // three blanks between
      {"  A    B", {"A", "", "B"}},                            // four blanks between
      {"  A     B", {"A", "", "", "B"}},                       // five blanks between
      {"  STORY \"ROOF LEVEL\"  HEIGHT 3", {"STORY", "ROOF", "LEVEL", "HEIGHT", "3"}},
      {"  X \"A\"\"B\" Y", {"X", "AB", "Y"}},
      {"  A\tB C", {"A\tB", "C"}},                             // a tab is no blank
      {"", {}},
      {"WORD", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(WordsOf(c.line), c.words);
  }
}

TEST(SplitLine, TrailingBlanksGiveEmptyWordsAndTheSeventhWordIsEmpty) {
  Scanner scan;
  scan.SplitLine("  STORY STORY3  HEIGHT 3.5 MASTERSTORY Yes  ");
  EXPECT_EQ(scan.Tokens[6], "Yes");
  EXPECT_EQ(scan.Tokens[7], "");
}

TEST(SplitLine, EmptiesWordsOneToThirtyButKeepsHigherWords) {
  Scanner scan;
  std::string many = "  W";
  for (int k = 2; k <= 35; ++k) many += " W" + std::to_string(k);
  scan.SplitLine(many);
  EXPECT_EQ(scan.Tokens[35], "W35");
  scan.SplitLine("  A B");
  EXPECT_EQ(scan.Tokens[1], "A");
  EXPECT_EQ(scan.Tokens[3], "");
  EXPECT_EQ(scan.Tokens[30], "");
  EXPECT_EQ(scan.Tokens[31], "W31");  // only readers that need them empty clear them
}

TEST(SplitLine, KeepsAtMostFortyBoundaries) {
  std::string line = "  W1";
  for (int k = 2; k <= 60; ++k) line += " W" + std::to_string(k);
  Scanner scan;
  scan.SplitLine(line);
  EXPECT_EQ(scan.Tokens[38], "W38");
  EXPECT_EQ(scan.Tokens[39], "");
}

// Words are compared and searched for blanks and quotes eight characters
// at a time: words of every length around that, each following one of the
// same length that differs in one character (first, middle or last), or
// holding a quote or a blank there, split as the plain tokenizer splits them.
TEST(SplitLine, WordsOfEveryLengthAroundEightCharactersAgreeWithThePlainTokenizer) {
  Lines lines;
  for (size_t length = 1; length <= 26; ++length) {
    for (const size_t at : {size_t{0}, length / 2, length - 1}) {
      std::string word(length, 'w');
      lines.push_back("  KEY  " + word + "  \"" + word + "\"  END");
      for (const char c : {'v', '"', ' '}) {
        std::string changed = word;
        changed[at] = c;
        lines.push_back("  KEY  " + changed + "  \"" + changed + "\"  END");
        lines.push_back("  KEY  " + word + "  \"" + changed + "\"  END");
      }
    }
  }
  EXPECT_EQ(fuzzing::CompareTokenizers(lines), "");
}

TEST(StripQuotes, RemovesBlanksAndDoubleQuotes) {
  EXPECT_EQ(StripQuotes(" \"C 30\" "), "C30");
  EXPECT_EQ(StripQuotes("a'b"), "a'b");
}

TEST(FindSection, LocatesHeaderAndFirstEmptyLineAfterIt) {
  const struct {
    const char* what;
    Lines lines;
    int head, end;
  } cases[] = {
      {"body of two lines", {"$ X", "", "$ H", "  a", "  b", "", "c"}, 2, 5},
      {"blank line made of spaces and tabs", {"x", "$ H", "  a", " \t ", ""}, 1, 3},
      {"absent", {"x", "", "y"}, 0, 0},
      {"header on the first line counts as absent", {"$ H", "  a", ""}, 0, 0},
      {"no empty line after it", {"x", "$ H", "  a"}, 1, 0},
      {"header with a trailing blank is another header", {"x", "$ H ", "  a", ""}, 0, 0},
      {"last header wins, end of the first", {"x", "$ H", "", "y", "$ H", "  a", ""}, 4, 2},
      {"case matters", {"x", "$ h", ""}, 0, 0},
      {"control characters make a blank line", {"x", "$ H", "a", "\x01\r ", "b", ""}, 1, 3},
      {"a line of blanks and a word is not blank", {"x", "$ H", "  a", "\t b", ""}, 1, 4},
      {"a header after its own body's end", {"x", "$ H", "", "$ H", "a"}, 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scanner scan;
    scan.FindSection(c.lines, "$ H");
    EXPECT_EQ(scan.SecHead, c.head);
    EXPECT_EQ(scan.SecEnd, c.end);
    // Looking only at the marked lines finds the same.
    Scanner marked;
    marked.FindSection(c.lines, "$ H", SectionMarks(c.lines));
    EXPECT_EQ(marked.SecHead, c.head);
    EXPECT_EQ(marked.SecEnd, c.end);
    // The marks found in two halves at once are the same.
    EXPECT_EQ(SectionMarks(c.lines, 2), SectionMarks(c.lines, 1));
  }
}

}  // namespace
}  // namespace corvane
