#include <gtest/gtest.h>

#include <vector>

#include "tests/test_support.h"

namespace corvane::testing {
namespace {

// Three plan points 1 (0, 0), 2 (6, 0), 3 (6, 5) and, far off, 4 (20, 20);
// levels: base 0, S1 at 3, S2 at 6. Joints 1-4 on the base, 5-8 on S1,
// 9-12 on S2.
std::string ShellModel(std::string_view areas, std::string_view properties, std::string_view assigns,
                       std::string_view loads = "") {
  return WithStories("  STORY S2  HEIGHT 3\n  STORY S1  HEIGHT 3\n  STORY BASE  ELEV 0\n",
                     "$ MATERIAL PROPERTIES\n"
                     "  MATERIAL  \"C30\"  M 2.4  W 23.5  TYPE \"I\"  E 3E+07  U 0.2\n"
                     "  MATERIAL  \"C40\"  M 2.5  W 24.5  TYPE \"I\"  E 3.25E+07  U 0.2\n\n"
                     "$ POINT COORDINATES\n  POINT 1  0 0\n  POINT 2  6 0\n  POINT 3  6 5\n  POINT 4  20 20\n\n"
                     "$ AREA CONNECTIVITIES\n" + std::string(areas) +
                     "\n$ WALL/SLAB/DECK PROPERTIES\n" + std::string(properties) +
                     "\n$ AREA ASSIGNS\n" + std::string(assigns) + "\n" + std::string(loads));
}

// The thickness of the shell's property, 0 when it has none.
double ThicknessOf(const Building& m, const Shell& shell) {
  return shell.property == kNone ? 0 : m.shellProperties.at(static_cast<size_t>(shell.property)).thickness;
}

constexpr const char* kProperties =
    "  SHELLPROP  \"WALL1\"  MATERIAL \"C40\"  PROPTYPE \"WALL\"  TM 0.25  TB 0.25\n"
    "  SHELLPROP  \"DECK1\"  PROPTYPE \"DECK\"  TYPE \"MEMBRANE\"\n"
    "  SHELLPROP  \"SLAB1\"  MATERIAL \"C30\"  PROPTYPE \"SLAB\"  TM 0.2  TB 0.2\n"
    "  SHELLPROP  \"BARE\"  MATERIAL \"C30\"  PROPTYPE \"SLAB\"\n"
    "  SHELLPROP  \"ODD\"  MATERIAL \"C99\"  TB 0.3  MATERIAL \"C40\"\n";

// The building keeps no area objects: each area is assigned on the base
// here, where its corners in plan are also its joints' places.
TEST(AreaConnectivities, CornersFromPlanPointsInLineOrder) {
  Session s;
  ASSERT_EQ(s.Import(ShellModel("  AREA \"F1\"  FLOOR  4  \"1\"  \"2\"  \"3\"  \"1\"  1  1  1  1\n"
                                "  AREA \"F2\"  FLOOR  3  \"1\"  \"2\"  \"3\"\n"
                                "  AREA \"W1\"  PANEL  4  \"1\"  \"9\"  \"3\"  \"1\"\n"
                                "  AREA \"Z\"  FLOOR  0  \"1\"\n"
                                "  AREA \"P5\"  FLOOR  5  \"1\"  \"2\"  \"3\"  \"4\"  \"1\"\n",
                                "",
                                "  AREAASSIGN  \"F1\"  \"BASE\"  SECTION \"NONE\"\n"
                                "  AREAASSIGN  \"F2\"  \"BASE\"  SECTION \"NONE\"\n"
                                "  AREAASSIGN  \"W1\"  \"BASE\"  SECTION \"NONE\"\n"
                                "  AREAASSIGN  \"Z\"  \"BASE\"  SECTION \"NONE\"\n"
                                "  AREAASSIGN  \"P5\"  \"BASE\"  SECTION \"NONE\"\n")),
            "");
  const Building& m = s.model();
  EXPECT_EQ(m.areaObjects, 5);
  ASSERT_EQ(m.shells.size(), 5u);
  auto corners = [&](size_t a) {
    std::string text;
    for (const std::int32_t joint : m.shells[a].joints) {
      if (joint == kNone) {
        text += "(none)";
        continue;
      }
      const Joint& c = m.joints.at(static_cast<size_t>(joint));
      text += "(" + std::to_string(static_cast<int>(c.x)) + "," + std::to_string(static_cast<int>(c.y)) +
              "," + std::to_string(static_cast<int>(c.z)) + ")";
    }
    return text;
  };
  EXPECT_EQ(m.shells[0].kind, ShellKind::kFloor);
  EXPECT_EQ(m.shells[0].pointCount, 4);
  EXPECT_EQ(corners(0), "(0,0,0)(6,0,0)(6,5,0)(0,0,0)");
  EXPECT_EQ(corners(1), "(0,0,0)(6,0,0)(6,5,0)(0,0,0)");
  EXPECT_EQ(corners(2), "(0,0,0)(0,0,0)(6,5,0)(0,0,0)");  // point 9 is unknown
  EXPECT_EQ(corners(3), "(0,0,0)(0,0,0)(0,0,0)(0,0,0)");
  EXPECT_EQ(m.shells[4].pointCount, 5);
  EXPECT_EQ(corners(4), "(0,0,0)(6,0,0)(6,5,0)(20,20,0)");
  EXPECT_EQ(s.log.lines[8], "导入面单元几何信息 NArea = 5");
}

TEST(AreaConnectivities, FailuresAndAbsence) {
  Session s;
  EXPECT_EQ(s.Import(ShellModel("  AREA \"F1\"  FLOOR  4.0  \"1\"\n", "", "")),
            "'4.0' is not a valid integer value\n第 19 行: AREA \"F1\"  FLOOR  4.0  \"1\"");
  ASSERT_EQ(s.log.lines.size(), 8u);
  EXPECT_EQ(s.log.lines.back(), "导入线单元几何信息 Nline = -1");
  EXPECT_FALSE(s.building.has_value());
  ASSERT_EQ(s.Import(WithStories("  STORY BASE  ELEV 0\n", "$ POINT COORDINATES\n\n")), "");
  // The building counts the area objects it read: none. The log line keeps
  // the section's count of -1 for a missing section.
  EXPECT_EQ(s.model().areaObjects, 0);
  EXPECT_EQ(s.log.lines[8], "导入面单元几何信息 NArea = -1");
}

TEST(ShellProperties, NameMaterialAndThicknessOfAcceptedLines) {
  Session s;
  ASSERT_EQ(s.Import(ShellModel("", kProperties, "")), "");
  const Building& m = s.model();
  ASSERT_EQ(m.shellProperties.size(), 4u);
  const struct {
    const char* name;
    const char* mat;
    double thickness;
  } expected[] = {{"WALL1", "C40", 0.25}, {"SLAB1", "C30", 0.2}, {"BARE", "C30", 0}, {"ODD", "C40", 0.3}};
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(m.shellProperties[k].name, expected[k].name);
    EXPECT_EQ(m.shellProperties[k].materialName, expected[k].mat);
    EXPECT_EQ(m.shellProperties[k].thickness, expected[k].thickness);
  }
  EXPECT_EQ(s.log.lines[9], "导入墙壳截面信息 NWsec = 4");
}

TEST(ShellProperties, FailuresAndAbsence) {
  Session s;
  EXPECT_EQ(s.Import(ShellModel("", "  SHELLPROP  \"W\"  MATERIAL \"C40\"  TB\n", "")),
            "'' is not a valid floating point value\n第 21 行: SHELLPROP  \"W\"  MATERIAL \"C40\"  TB");
  ASSERT_EQ(s.log.lines.size(), 9u);
  EXPECT_EQ(s.log.lines.back(), "导入面单元几何信息 NArea = 0");
  EXPECT_FALSE(s.building.has_value());
  ASSERT_EQ(s.Import(WithStories("  STORY BASE  ELEV 0\n", "$ POINT COORDINATES\n\n")), "");
  EXPECT_TRUE(s.model().shellProperties.empty());
  EXPECT_EQ(s.log.lines[9], "导入墙壳截面信息 NWsec = 0");
}

constexpr const char* kAreas =
    "  AREA \"W1\"  PANEL  4  \"1\"  \"2\"  \"2\"  \"1\"\n"
    "  AREA \"F3\"  FLOOR  3  \"1\"  \"2\"  \"3\"\n"
    "  AREA \"F4\"  RAMP  4  \"1\"  \"2\"  \"3\"  \"4\"\n"
    "  AREA \"W3\"  WALL  3  \"1\"  \"2\"  \"3\"\n"
    "  AREA \"O4\"  OPENING  4  \"1\"  \"2\"  \"3\"  \"4\"\n";

TEST(AreaAssigns, CornersInSpaceJointsAndProperties) {
  Session s;
  ASSERT_EQ(s.Import(ShellModel(kAreas, kProperties,
                                "  AREAASSIGN  \"W1\"  \"S1\"  SECTION \"WALL1\"\n"
                                "  AREAASSIGN  \"F3\"  \"S2\"  SECTION \"SLAB1\"\n"
                                "  AREAASSIGN  \"F4\"  \"S1\"  SECTION \"BARE\"\n"
                                "  AREAASSIGN  \"W3\"  \"S2\"  SECTION \"NONE\"\n"
                                "  AREAASSIGN  \"O4\"  \"S1\"  SECTION \"ODD\"\n"
                                "  AREAASSIGN  \"W1\"  \"NOWHERE\"  SECTION \"WALL1\"\n"
                                "  AREAASSIGN  \"F3\"  \"S1\"  DIAPH \"D1\"\n")),
            "");
  const Building& m = s.model();
  ASSERT_EQ(m.shells.size(), 6u);
  // Joints, properties and materials as the stream numbers them: from 1, 0
  // for none.
  const struct {
    ShellKind kind;
    int story, count;
    int joints[4];
    int section, mat;
    double thickness;
  } expected[] = {
      {ShellKind::kWall, 1, 4, {1, 2, 6, 5}, 1, 2, 0.25},   // A below, B below, B above, A above
      {ShellKind::kFloor, 2, 3, {9, 10, 11, 1}, 2, 1, 0.2},  // corner 4 stays at (0, 0, 0): joint 1
      {ShellKind::kFloor, 1, 4, {5, 6, 7, 8}, 3, 1, 0},
      {ShellKind::kWall, 2, 3, {5, 6, 11, 9}, 0, 0, 0},     // a three-point wall; corner 4 at (0, 0, 6)
      {ShellKind::kOther, 1, 4, {1, 2, 3, 4}, 4, 2, 0.3},   // corners keep z = 0
      {ShellKind::kWall, 0, 4, {1, 2, 2, 1}, 1, 2, 0.25},   // story not found: bottom keeps 0, top at the base
  };
  for (size_t n = 0; n < 6; ++n) {
    SCOPED_TRACE(n);
    const Shell& w = m.shells[n];
    const auto& e = expected[n];
    EXPECT_EQ(w.kind, e.kind);
    EXPECT_EQ(w.story, e.story);
    EXPECT_EQ(w.pointCount, e.count);
    EXPECT_EQ((std::vector<int>{Numbered(w.joints[0]), Numbered(w.joints[1]), Numbered(w.joints[2]),
                                Numbered(w.joints[3])}),
              (std::vector<int>(e.joints, e.joints + 4)));
    EXPECT_EQ(Numbered(w.property), e.section);
    EXPECT_EQ(Numbered(w.material), e.mat);
    EXPECT_EQ(ThicknessOf(m, w), e.thickness);
  }
  // Joints at the corners an area line names are connected: none of shell 5
  // (no area line), not corner 4 of the three-corner shells.
  std::vector<int> used;
  for (size_t j = 0; j < m.joints.size(); ++j)
    if (m.joints[j].connected) used.push_back(static_cast<int>(j) + 1);
  EXPECT_EQ(used, (std::vector<int>{1, 2, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(s.log.lines[12], "导入墙板单元信息 NShell = 6");
}

TEST(AreaAssigns, ShellOutputNumbersAreasAndAttributes) {
  Session s;
  ASSERT_EQ(s.Import(ShellModel(kAreas, kProperties,
                                "  AREAASSIGN  \"W1\"  \"S1\"  SECTION \"WALL1\"\n"
                                "  AREAASSIGN  \"F3\"  \"S2\"  SECTION \"SLAB1\"\n"
                                "  AREAASSIGN  \"F4\"  \"S1\"  SECTION \"BARE\"\n")),
            "");
  const std::string stream = s.Stream();
  EXPECT_NE(stream.find("KEYOPT,2,3,2  !Drilling DOF consideration\n"
                        "R,2001,0.25000\nR,2002,0.20000\nR,2003,0.00000\nR,2004,0.30000\n"
                        "ET,3,MASS21\n"),
            std::string::npos);
  const size_t areas = stream.find("\n!AREA OUTPUT\n");
  ASSERT_NE(areas, std::string::npos);
  EXPECT_EQ(stream.substr(areas, stream.find("\n!Joint Constraint") - areas),
            "\n!AREA OUTPUT\nA,1,2,6,5\nA,9,10,11\nA,5,6,7,8\nMSHKEY,2  $MSHAPE,0,2D\n\n"
            "!AREA ELEMENT OUTPUT\n"
            "ASEL,S,,,1  $AATT,2,2001,2\nASEL,S,,,2  $AATT,1,2002,2\nASEL,S,,,3  $AATT,1,2003,2\n"
            "ASEL,ALL  $ESIZE,5,  $AMESH,ALL\n");
  // The corners' keypoints are written.
  EXPECT_EQ(stream.find("K,9,0.00000E+000,0.00000E+000,6.00000E+000\n") != std::string::npos, true);
}

// A shell that gets no area (unknown area, a kind that is neither floor nor
// wall, a missing or repeated corner joint) gets no attribute line either;
// the later attribute lines select the areas actually made.
TEST(AreaAssigns, ShellsWithoutAnAreaKeepTheNumberingInStep) {
  Session s;
  ASSERT_EQ(s.Import(ShellModel(std::string(kAreas) + "  AREA \"X\"  FLOOR  3  \"1\"  \"9\"  \"2\"\n",
                                kProperties,
                                "  AREAASSIGN  \"W1\"  \"S1\"  SECTION \"WALL1\"\n"
                                "  AREAASSIGN  \"GONE\"  \"S1\"  SECTION \"WALL1\"\n"
                                "  AREAASSIGN  \"O4\"  \"S1\"  SECTION \"ODD\"\n"
                                "  AREAASSIGN  \"W1\"  \"NOWHERE\"  SECTION \"WALL1\"\n"
                                "  AREAASSIGN  \"X\"  \"S1\"  SECTION \"SLAB1\"\n"
                                "  AREAASSIGN  \"F3\"  \"S2\"  SECTION \"SLAB1\"\n")),
            "");
  const std::string stream = s.Stream();
  const size_t areas = stream.find("\n!AREA OUTPUT\n");
  EXPECT_EQ(stream.substr(areas, stream.find("\n!Joint Constraint") - areas),
            "\n!AREA OUTPUT\nA,1,2,6,5\nA,9,10,11\nMSHKEY,2  $MSHAPE,0,2D\n\n"
            "!AREA ELEMENT OUTPUT\nASEL,S,,,1  $AATT,2,2001,2\nASEL,S,,,2  $AATT,1,2002,2\n"
            "ASEL,ALL  $ESIZE,5,  $AMESH,ALL\n");
}

TEST(AreaLoads, UniformDeadAndLiveByNameAndStory) {
  Session s;
  ASSERT_EQ(s.Import(ShellModel(kAreas, kProperties,
                                "  AREAASSIGN  \"F3\"  \"S1\"  SECTION \"SLAB1\"\n"
                                "  AREAASSIGN  \"F3\"  \"S2\"  SECTION \"SLAB1\"\n"
                                "  AREAASSIGN  \"F3\"  \"S2\"  SECTION \"SLAB1\"\n",
                                "$ AREA OBJECT LOADS\n"
                                "  AREALOAD  \"F3\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"DEAD\"  FVAL 1.8\n"
                                "  AREALOAD  \"F3\"  \"S2\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"LIVE\"  FVAL 5\n"
                                "  AREALOAD  \"F3\"  \"S2\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"LIVE\"  FVAL 2.5\n"
                                "  AREALOAD  \"F3\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"SDL\"  FVAL 9\n"
                                "  AREALOAD  \"F3\"  \"S1\"  TYPE \"TEMP\"  DIR \"GRAV\"  LC \"DEAD\"  FVAL 9\n\n")),
            "");
  const Building& m = s.model();
  ASSERT_EQ(m.shells.size(), 3u);
  EXPECT_EQ(m.shells[0].deadLoad, 1.8);
  EXPECT_EQ(m.shells[0].liveLoad, 0);
  EXPECT_EQ(m.shells[1].liveLoad, 2.5);
  EXPECT_EQ(m.shells[2].liveLoad, 2.5);
  EXPECT_EQ(s.log.lines[13], "导入面单元的荷载");
  EXPECT_EQ(s.Import(ShellModel(kAreas, kProperties, "  AREAASSIGN  \"F3\"  \"S1\"  SECTION \"SLAB1\"\n",
                                "$ AREA OBJECT LOADS\n"
                                "  AREALOAD  \"F3\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"DEAD\"  FVAL 1,8\n\n")),
            // The line is longer than 60 bytes: its start, then " ...".
            "'1,8' is not a valid floating point value\n"
            "第 36 行: AREALOAD  \"F3\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"DEAD\"  F ...");
}

}  // namespace
}  // namespace corvane::testing
