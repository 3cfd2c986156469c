// Member end releases: the freedoms each end is released in, read from both
// layouts onto the ends as the building keeps them, and written to the
// current stream as a coincident node coupled in the freedoms that are not
// released, read back with the tests' own APDL reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/apdl_reader.h"
#include "tests/test_support.h"
#include "writer/export.h"

namespace corvane::testing {
namespace {

// Three points, a column on each, beams between them; the second column is
// released at the file's end I (its lower end), B2 runs skewed in plan.
constexpr const char* kReleasedFrame =
    "$ PROGRAM INFORMATION\n  PROGRAM  \"ETABS\"  VERSION \"20.2.0\"\n\n"
    "$ CONTROLS\n  UNITS  \"KN\"  \"M\"  \"C\"\n\n"
    "$ STORIES - IN SEQUENCE FROM TOP\n  STORY \"S1\"  HEIGHT 3\n  STORY \"Base\"  ELEV 0\n\n"
    "$ MATERIAL PROPERTIES\n"
    "  MATERIAL  \"C30\"  TYPE \"Concrete\"  MASSPERVOLUME 2.5\n"
    "  MATERIAL  \"C30\"  SYMTYPE \"Isotropic\"  E 3E+07  U 0.2\n\n"
    "$ FRAME SECTIONS\n"
    "  FRAMESECTION  \"RECT\"  MATERIAL \"C30\"  SHAPE \"Concrete Rectangular\"  D 0.6 B 0.3\n\n"
    "$ POINT COORDINATES\n  POINT \"1\"  0 0\n  POINT \"2\"  6 0\n  POINT \"3\"  8 4\n\n"
    "$ LINE CONNECTIVITIES\n"
    "  LINE  \"C1\"  COLUMN  \"1\"  \"1\"  1\n"
    "  LINE  \"C2\"  COLUMN  \"2\"  \"2\"  1\n"
    "  LINE  \"B1\"  BEAM  \"1\"  \"2\"  0\n"
    "  LINE  \"B2\"  BEAM  \"2\"  \"3\"  0\n\n"
    "$ LINE ASSIGNS\n"
    "  LINEASSIGN  \"C1\"  \"S1\"  SECTION \"RECT\"  RELEASE \"TI TJ\"\n"
    "  LINEASSIGN  \"C2\"  \"S1\"  SECTION \"RECT\"  RELEASE \"M2I M3I\"\n"
    "  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"RECT\"  RELEASE \"PINNED\"\n"
    "  LINEASSIGN  \"B2\"  \"S1\"  SECTION \"RECT\"  RELEASE \"M3I\"\n\n";

TEST(Releases, EachEndKeepsTheFreedomsItsWordsName) {
  const struct Case {
    const char* layout;
    std::string e2k;
    // T, M2, M3 at the building's end I, then at its end J.
    std::vector<std::array<int, 6>> releases;
  } cases[] = {
      // A column's end I in the file is its lower end, which the building
      // keeps as end J.
      {"newer", kReleasedFrame,
       {{1, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 1}, {0, 1, 1, 0, 1, 1}, {0, 0, 1, 0, 0, 0}}},
      // Version 9 keeps the file's first point as end I; a release word
      // counts after the section's name only.
      {"version 9",
       WithStories("  STORY S1  HEIGHT 3\n  STORY BASE  ELEV 0\n",
                   "$ POINT COORDINATES\n  POINT \"1\"  0 0\n  POINT \"2\"  6 0\n\n"
                   "$ LINE CONNECTIVITIES\n  LINE  \"C1\"  COLUMN  \"1\"  \"1\"  1\n"
                   "  LINE  \"TI\"  BEAM  \"1\"  \"2\"  0\n\n"
                   "$ LINE ASSIGNS\n  LINEASSIGN  \"C1\"  \"S1\"  SECTION \"R\"  RELEASE \"M2I M3J\"\n"
                   "  LINEASSIGN  \"TI\"  \"S1\"  SECTION \"R\"\n\n"),
       {{0, 1, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    Session s;
    ASSERT_EQ(s.Import(c.e2k), "");
    const Building& m = s.model();
    ASSERT_EQ(m.members.size(), c.releases.size());
    for (size_t k = 0; k < c.releases.size(); ++k) {
      SCOPED_TRACE(m.members[k].name);
      const EndReleases& i = m.members[k].releasesAtI;
      const EndReleases& j = m.members[k].releasesAtJ;
      EXPECT_EQ((std::array<int, 6>{i[0], i[1], i[2], j[0], j[1], j[2]}), c.releases[k]);
    }
  }
}

struct Written : CurrentWrite {
  ApdlModel apdl;
};

Written Write(bool releases) {
  StreamOptions options;
  options.releases = releases;
  Written w{WriteCurrent(kReleasedFrame, options), {}};
  w.apdl = ReadApdl(w.stream);
  return w;
}

TEST(Releases, AReleasedEndIsANewNodeCoupledInWhatIsNotReleased) {
  const Written w = Write(true);
  EXPECT_EQ(w.apdl.problems, std::vector<std::string>{});
  EXPECT_EQ(CheckReferences(w.apdl), std::vector<std::string>{});
  // Keypoints: point n (from 1) on level s is 3 s + n.
  const double c = 2 / std::sqrt(20.0), sn = 4 / std::sqrt(20.0);  // B2's direction in plan
  const struct {
    const char* comment;
    long long keypoint;
    std::vector<std::string> coupled;
    // The equations' terms on the new node: label and coefficient.
    std::vector<std::vector<std::pair<std::string, double>>> equations;
  } expected[] = {
      // C1: torsion at both ends, kept at end I (the top).
      {"C1 (line 30) end J at keypoint 1: released in T", 1, {"UX", "UY", "UZ", "ROTX", "ROTY"}, {}},
      // C2: the file's end I is the bottom; torsion stays, about Z.
      {"C2 (line 31) end J at keypoint 2: released in M2 M3", 2, {"UX", "UY", "UZ", "ROTZ"}, {}},
      {"B1 (line 32) end I at keypoint 4: released in M2 M3", 4, {"UX", "UY", "UZ", "ROTX"}, {}},
      {"B1 (line 32) end J at keypoint 5: released in M2 M3", 5, {"UX", "UY", "UZ", "ROTX"}, {}},
      // B2 skewed: torsion about its axis by an equation, M2 (about Z) by CP.
      {"B2 (line 33) end I at keypoint 5: released in M3", 5, {"UX", "UY", "UZ", "ROTZ"},
       {{{"ROTY", sn}, {"ROTX", c}}}},
  };
  ASSERT_EQ(w.apdl.releases.size(), std::size(expected));
  for (size_t k = 0; k < std::size(expected); ++k) {
    const ApdlRelease& r = w.apdl.releases[k];
    SCOPED_TRACE(r.comment);
    EXPECT_EQ(r.comment, expected[k].comment);
    EXPECT_EQ(r.keypoint, expected[k].keypoint);
    EXPECT_EQ(r.coupled, expected[k].coupled);
    ASSERT_EQ(r.equations.size(), expected[k].equations.size());
    for (size_t e = 0; e < r.equations.size(); ++e) {
      std::vector<std::pair<std::string, double>> onNew;
      for (const auto& [node, label, coefficient] : r.equations[e])
        if (node == "CVD") onNew.emplace_back(label, coefficient);
      ASSERT_EQ(onNew.size(), expected[k].equations[e].size());
      for (size_t t = 0; t < onNew.size(); ++t) {
        EXPECT_EQ(onNew[t].first, expected[k].equations[e][t].first);
        EXPECT_NEAR(onNew[t].second, expected[k].equations[e][t].second, 1e-6);
      }
    }
  }
  EXPECT_NE(std::find(w.log.lines.begin(), w.log.lines.end(), "警告: 1 个构件两端均释放扭转, I 端保持扭转约束 (C1 第 30 行)"),
            w.log.lines.end());
  EXPECT_FALSE(HasWarning(w.streamWarnings, "releases-not-written"));
}

TEST(Releases, SwitchedOffTheStreamWritesNoneAndSaysSo) {
  const Written w = Write(false);
  EXPECT_EQ(w.apdl.problems, std::vector<std::string>{});
  EXPECT_TRUE(w.apdl.releases.empty());
  EXPECT_TRUE(HasWarning(w.streamWarnings, "releases-not-written"));
}

}  // namespace
}  // namespace corvane::testing
