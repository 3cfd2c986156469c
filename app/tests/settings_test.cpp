// Where the banner finds the user guide: the first of its places that has
// the file, checked against files in a folder of the test's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/settings.h"

namespace corvane::testing {
namespace {

TEST(Settings, GuideIsTakenFromTheFirstPlaceThatHasIt) {
  std::string folder = (std::filesystem::temp_directory_path() / "corvane-guide-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  std::filesystem::create_directories(folder + "/source/docs");
  std::filesystem::create_directories(folder + "/installed/a folder.html");
  for (const char* name : {"/source/docs/user-guide.html", "/installed/user-guide.html"})
    std::ofstream(folder + name) << "<html></html>\n";
  const std::string installed = "file://" + folder + "/installed/user-guide.html";
  const std::string source = "file://" + folder + "/source/docs/user-guide.html";
  const std::string missing = "file://" + folder + "/prefix/share/doc/corvane/user-guide.html";
  const std::string a_folder = "file://" + folder + "/installed/a folder.html";
  const struct {
    const char* what;
    std::vector<std::string> places;
    std::string chosen;
  } cases[] = {
      {"installed", {installed, source}, installed},
      {"not installed: the source tree's", {missing, source}, source},
      {"a folder of that name is no guide", {a_folder, source}, source},
      {"nowhere: where it belongs", {missing, missing + ".old"}, missing},
      {"a name beside the program cannot be checked", {"user-guide.html", source}, "user-guide.html"},
      {"a web address cannot be checked", {missing, "https://example.org/guide"}, "https://example.org/guide"},
      {"no place", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string_view> places(c.places.begin(), c.places.end());
    EXPECT_EQ(settings::FirstGuideAddress(places), c.chosen);
  }
  std::filesystem::remove_all(folder);
}

TEST(Settings, AddressPathIsTheFileOfAFileUrl) {
  EXPECT_EQ(settings::AddressPath("file:///usr/share/doc/corvane/user-guide.html"),
            "/usr/share/doc/corvane/user-guide.html");
  EXPECT_EQ(settings::AddressPath("user-guide.html"), "user-guide.html");
  EXPECT_EQ(settings::AddressPath("https://example.org/guide"), "https://example.org/guide");
}

// A program run from its build folder finds the guide of the source tree
// when none is installed where the build was configured to put it.
TEST(Settings, BannerFindsTheGuideInstalledOrInTheSourceTree) {
  const std::string guide = settings::UserGuideAddress(corvane::Language::kChinese);
  EXPECT_TRUE(std::filesystem::is_regular_file(std::string(settings::AddressPath(guide)))) << guide;
  EXPECT_TRUE(guide == CORVANE_USER_GUIDE_URL ||
              guide == "file://" CORVANE_SOURCE_DIR "/docs/user-guide.html") << guide;
}

}  // namespace
}  // namespace corvane::testing
