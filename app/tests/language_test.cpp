// The window's language: the system's at the first start, the user's choice
// kept after it, and every text the commands hand to the platform (dialog
// filters, log lines, error boxes, the guide's address) in that language.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/settings.h"
#include "app/tests/window_session.h"
#include "text/messages.h"

namespace corvane::testing {
namespace {

TEST(WindowLanguage, TheFirstStartTakesTheSystemsLanguageAndAChoiceIsKept) {
  const struct {
    const char* system;
    std::optional<std::string> kept;  // the setting from an earlier run
    Language expected;
  } cases[] = {
      {"zh", std::nullopt, Language::kChinese},
      {"en", std::nullopt, Language::kEnglish},
      {"de", std::nullopt, Language::kEnglish},
      {"", std::nullopt, Language::kEnglish},
      {"zh", "en", Language::kEnglish},
      {"en", "zh", Language::kChinese},
      {"zh", "fr", Language::kChinese},  // a value not ours counts as no choice
      {"en", "EN", Language::kEnglish},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.system) + " / " + c.kept.value_or("(none)"));
    FakePlatform platform;
    platform.systemLanguage = c.system;
    if (c.kept) platform.settings.emplace(settings::kLanguageKey, *c.kept);
    WindowCommands commands(platform);
    EXPECT_EQ(commands.language(), c.expected);
    EXPECT_TRUE(platform.transcript.empty()) << "the first start saves nothing";
  }
}

TEST(WindowLanguage, AChoiceIsSavedAtOnceAndOnlyWhenItChanges) {
  FakePlatform platform;
  {
    WindowCommands commands(platform);
    commands.SetLanguage(Language::kChinese);
    commands.SetLanguage(Language::kEnglish);
    commands.SetLanguage(Language::kEnglish);
  }
  EXPECT_EQ(platform.transcript, std::vector<std::string>{"setting language=en"});
  WindowCommands next(platform);
  EXPECT_EQ(next.language(), Language::kEnglish);
  next.SetLanguage(Language::kChinese);
  EXPECT_EQ(platform.transcript.back(), "setting language=zh");
}

TEST(WindowLanguage, InEnglishTheDialogsLogAndErrorsAreEnglish) {
  WindowSession s;
  s.commands.SetLanguage(Language::kEnglish);
  s.Import(s.Write("frame.e2k", kFrameE2k));
  s.Export(s.Path("frame.ans"));
  ASSERT_GE(s.platform.transcript.size(), 3u);
  EXPECT_EQ(s.platform.transcript[1], "open ETABS text file|*.e2k");
  EXPECT_EQ(s.platform.log.front(), "Importing the ETABS model");
  EXPECT_EQ(s.platform.log.back(), "Output file: " + s.Path("frame.ans"));
  EXPECT_EQ(s.platform.log[s.platform.log.size() - 2], "The ANSYS input file has been written where you chose");
  for (std::string_view line : s.platform.log) EXPECT_FALSE(HasCjkCharacter(line)) << line;
  EXPECT_NE(std::find(s.platform.transcript.begin(), s.platform.transcript.end(),
                      "save ANSYS command stream|*.ans|" + s.Path("frame.ans")),
            s.platform.transcript.end());

  s.Import(s.Write("bad.e2k", WithCommaInPoints()));
  const std::string& error = s.platform.transcript.back();
  EXPECT_TRUE(error.starts_with("error Corvane|'6,25' is not a valid floating point value.\nLine ")) << error;
  EXPECT_FALSE(HasCjkCharacter(error)) << error;

  // The stream is the same as in Chinese.
  WindowSession chinese;
  chinese.Import(chinese.Write("frame.e2k", kFrameE2k));
  chinese.Export(chinese.Path("frame.ans"));
  EXPECT_EQ(FileBytes(chinese.Path("frame.ans")), FileBytes(s.Path("frame.ans")));
  EXPECT_EQ(chinese.platform.log, Concat({kImportLog, kExportProgress, ExportClosing(chinese.Path("frame.ans"))}));
}

TEST(WindowLanguage, TheBannerOpensTheGuideOfTheLanguage) {
  const struct {
    const char* address;
    Language language;
    const char* expected;
  } cases[] = {
      {"file:///usr/share/doc/corvane/user-guide.html", Language::kChinese,
       "file:///usr/share/doc/corvane/user-guide.html"},
      {"file:///usr/share/doc/corvane/user-guide.html", Language::kEnglish,
       "file:///usr/share/doc/corvane/user-guide-en.html"},
      {"user-guide.html", Language::kEnglish, "user-guide-en.html"},
      {"https://example.org/guide", Language::kEnglish, "https://example.org/guide"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(settings::GuideInLanguage(c.address, c.language), c.expected) << c.address;

  WindowSession s;
  s.commands.SetLanguage(Language::kEnglish);
  s.commands.OpenUserGuide();
  const std::string& opened = s.platform.transcript.back();
  EXPECT_TRUE(opened.starts_with("address ") && opened.ends_with("user-guide-en.html")) << opened;
}

}  // namespace
}  // namespace corvane::testing
