// Real e2k files of several program versions and units, kept beside the
// clone (../shared/real-e2k), each converted as a user would convert it.
// They are not part of the project: without the folder the test is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <vector>

#include "tests/test_support.h"
#include "text/error.h"

namespace corvane::testing {
namespace {

namespace fs = std::filesystem;

bool KnownShape(std::int32_t shape) { return shape >= kShapeRectangular && shape <= kShapeChannel; }

struct Tally {
  int members = 0, noSection = 0, otherShape = 0, noMaterial = 0, noLine = 0;
  int shells = 0, noProperty = 0, noThickness = 0, noShellMaterial = 0, noArea = 0;
};

Tally Count(const Model& m) {
  Tally t;
  t.members = m.NFrame;
  for (std::int32_t k = 1; k <= m.NFrame; ++k) {
    const tframe& f = m.FrameTab[k];
    if (f.section == 0) ++t.noSection;
    else if (!KnownShape(f.shape)) ++t.otherShape;
    if (f.mat == 0) ++t.noMaterial;
    if (f.jointI == 0 || f.jointJ == 0 || f.jointI == f.jointJ) ++t.noLine;
  }
  t.shells = m.NShell;
  for (std::int32_t k = 1; k <= m.NShell; ++k) {
    const twall& s = m.ShellTab[k];
    if (s.section == 0) ++t.noProperty;
    else if (s.thickness <= 0) ++t.noThickness;
    if (s.mat == 0) ++t.noShellMaterial;
    const int corners = s.pointCount == 3 ? 3 : (s.pointCount == 4 ? 4 : 0);
    bool area = corners > 0;
    for (int c = 1; c <= corners; ++c) area = area && s.joint[c] != 0;
    if (!area) ++t.noArea;
  }
  return t;
}

TEST(RealFiles, EachConvertsWithItsSectionsMaterialsAndThicknesses) {
  const fs::path folder = fs::path(CORVANE_SOURCE_DIR) / ".." / "shared" / "real-e2k";
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no real e2k files in " << folder.string();
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".e2k") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());

  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    Session s;
    ASSERT_EQ(s.Import(ReadFileBytes(file.string())), "");
    ASSERT_NO_THROW(s.Stream());
    const Model& m = s.model();
    const Tally t = Count(m);
    std::cout << file.filename().string() << ": members " << t.members << " (no section " << t.noSection
              << ", other shape " << t.otherShape << ", no material " << t.noMaterial << ", no line "
              << t.noLine << "), shells " << t.shells << " (no property " << t.noProperty
              << ", no thickness " << t.noThickness << ", no material " << t.noShellMaterial
              << ", no area " << t.noArea << ")\n";
    if (m.NNode <= 0) continue;  // stories, materials and sections only
    // Every member and every shell of three or four corners lands on its
    // joints: none of these files has a member or shell on a missing line,
    // area, point or story.
    EXPECT_EQ(t.noLine, 0);
    EXPECT_EQ(t.noArea, 0);
    for (std::int32_t k = 1; k <= m.NFrame; ++k) {
      const tframe& f = m.FrameTab[k];
      if (f.section == 0 || !KnownShape(f.shape)) continue;
      EXPECT_NE(f.mat, 0) << "member " << k << " " << f.name << " section " << f.secName;
      EXPECT_GT(f.d, 0) << "member " << k << " " << f.name << " section " << f.secName;
    }
    for (std::int32_t k = 1; k <= m.NShell; ++k) {
      const twall& sh = m.ShellTab[k];
      if (sh.section == 0) continue;
      EXPECT_GT(sh.thickness, 0) << "shell " << k << " " << sh.name;
    }
  }
}

}  // namespace
}  // namespace corvane::testing
