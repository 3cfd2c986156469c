// Numbers in the window's commands do not follow the user's locale: the
// desktop toolkit sets the C library's locale from the environment, and an
// import and export under a comma-decimal locale must give the bytes they
// give under C.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "app/tests/window_session.h"

namespace corvane::testing {
namespace {

// Converts kFrameE2k through the two commands; returns the saved stream.
std::string ConvertThroughTheWindow() {
  WindowSession s;
  s.Import(s.Write("frame.e2k", kFrameE2k));
  s.Export(s.Path("frame.ans"));
  EXPECT_EQ(s.platform.log, Concat({kImportLog, kExportProgress, ExportClosing(s.Path("frame.ans"))}));
  return FileBytes(s.Path("frame.ans"));
}

class LocaleScope {
 public:
  explicit LocaleScope(const char* name) : set_(std::setlocale(LC_ALL, name) != nullptr) {}
  ~LocaleScope() { std::setlocale(LC_ALL, "C"); }
  bool set() const { return set_; }

 private:
  bool set_;
};

TEST(WindowLocale, CommaDecimalLocaleGivesTheSameStreamAsC) {
  const std::string in_c = ConvertThroughTheWindow();
  LocaleScope german("de_DE.UTF-8");
  if (!german.set()) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  const std::string in_german = ConvertThroughTheWindow();
  EXPECT_EQ(in_german, in_c);
  EXPECT_NE(in_german.find("MP,EX,1,2.4821E+007\r\n"), std::string::npos);
  EXPECT_NE(in_german.find("K,4,6.25000E+000,"), std::string::npos);
}

}  // namespace
}  // namespace corvane::testing
