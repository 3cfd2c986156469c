#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace corvane::testing {
namespace {

constexpr const char* kThreeStories =
    "  STORY \"STORY3\"  HEIGHT 3.5\n"
    "  STORY \"STORY2\"  HEIGHT 3.5\n"
    "  STORY \"STORY1\"  HEIGHT 4\n"
    "  STORY \"BASE\"  ELEV 0\n";

TEST(Stories, NumberedFromTheBaseUpWithSummedElevations) {
  Session s;
  ASSERT_EQ(s.Import(WithStories(kThreeStories)), "Range check error");  // no points section
  const Model& m = s.model();
  ASSERT_EQ(m.NSTORY, 3);
  const struct {
    const char* name;
    double elev;
  } expected[] = {{"BASE", 0}, {"STORY1", 4}, {"STORY2", 7.5}, {"STORY3", 11}};
  for (int k = 0; k <= 3; ++k) {
    EXPECT_EQ(m.StoryTab[k].name, expected[k].name);
    EXPECT_EQ(m.StoryTab[k].elev, expected[k].elev);
  }
  EXPECT_EQ(m.StoryTab[1].height, 4);
  EXPECT_EQ(m.StoryTab[0].height, 0);
}

TEST(Stories, BaseElevationShiftsEveryLevel) {
  Session s;
  s.Import(WithStories("  STORY S2  HEIGHT 3\n  STORY S1  HEIGHT 3\n  STORY B  ELEV -1.5\n"));
  EXPECT_EQ(s.model().BaseElev, -1.5);
  EXPECT_EQ(s.model().StoryTab[0].name, "BASE");  // the base line's own name is not read
  EXPECT_EQ(s.model().StoryTab[1].elev, 1.5);
  EXPECT_EQ(s.model().StoryTab[2].elev, 4.5);
}

TEST(Stories, OnlyTheBaseLine) {
  Session s;
  s.Import(WithStories("  STORY BASE  ELEV 2\n"));
  EXPECT_EQ(s.model().NSTORY, 0);
  EXPECT_EQ(s.model().StoryTab.Length(), 1);
  EXPECT_EQ(s.model().StoryTab[0].elev, 2);
}

// How the import stops, and what it leaves, for a broken story section.
TEST(Stories, FailuresStopTheImport) {
  const struct {
    const char* what;
    std::string e2k;
    std::string error;
    int nstory;
    Lines log;
  } cases[] = {
      {"no story header", "$ X\n\n  STORY A HEIGHT 3\n\n", "Range check error", -2, {"导入ETABS模型"}},
      {"header without an empty line after it",
       "$ X\n\n$ STORIES - IN SEQUENCE FROM TOP\n  STORY A  HEIGHT 3\n  STORY BASE  ELEV 0",
       "Range check error", -4, {"导入ETABS模型"}},
      {"header directly followed by the empty line",
       "$ X\n\n$ STORIES - IN SEQUENCE FROM TOP\n\n", "'FROM' is not a valid floating point value", -1,
       {"导入ETABS模型"}},
      {"header on the first line", "$ STORIES - IN SEQUENCE FROM TOP\n  STORY BASE  ELEV 0\n\n",
       "Range check error", -2, {"导入ETABS模型"}},
      {"bad height", WithStories("  STORY S2  HEIGHT 3\n  STORY S1  HEIGHT 3,5\n  STORY BASE  ELEV 0\n"),
       "'3,5' is not a valid floating point value", 2, {"导入ETABS模型"}},
      {"short base line", WithStories("  STORY S1  HEIGHT 3\n  STORY BASE\n"),
       "'' is not a valid floating point value", 1, {"导入ETABS模型"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    EXPECT_EQ(s.Import(c.e2k), c.error);
    EXPECT_EQ(s.model().NSTORY, c.nstory);
    EXPECT_EQ(s.log.lines, c.log);
  }
}

// Story lines are read from the one above the base upwards.
TEST(Stories, BadHeightKeepsTheStoriesBelowIt) {
  Session s;
  s.Import(WithStories("  STORY S3  HEIGHT 3\n  STORY S2  HEIGHT x\n  STORY S1  HEIGHT 3\n  STORY BASE  ELEV 0\n"));
  EXPECT_EQ(s.model().StoryTab[1].name, "S1");
  EXPECT_EQ(s.model().StoryTab[1].height, 3);
  EXPECT_EQ(s.model().StoryTab[2].name, "S2");
  EXPECT_EQ(s.model().StoryTab[2].height, 0);
  EXPECT_EQ(s.model().StoryTab[3].name, "");
}

constexpr const char* kMaterials =
    "$ MATERIAL PROPERTIES\n"
    "  MATERIAL  \"STEEL\"  M 7.8271  W 76.81955  TYPE \"ISOTROPIC\"  E 1.99948E+08  U 0.3  A 1.17E-05\n"
    "  MATERIAL  \"STEEL\"  DESIGNTYPE \"STEEL\"  FY 344737.9\n"
    "  MATERIAL  \"LOWER\"  m 1  W 2  TYPE \"ISOTROPIC\"  E 3  U 4\n"
    "  MATERIAL  \"CONC\"  M 2.40068  W 23.56161  TYPE \"ISOTROPIC\"  E 2.482113E+07  U 0.2\n"
    "\n";

TEST(Materials, LinesWithMAtWordThreeInFileOrder) {
  Session s;
  s.Import(WithStories("  STORY BASE  ELEV 0\n", kMaterials));
  const Model& m = s.model();
  ASSERT_EQ(m.NMAT, 2);
  EXPECT_EQ(m.MatTab.Length(), 5);
  EXPECT_EQ(m.MatTab[1].name, "STEEL");
  EXPECT_EQ(m.MatTab[1].dens, 7.8271);
  EXPECT_EQ(m.MatTab[1].ex, 1.99948E+08);
  EXPECT_EQ(m.MatTab[1].nuxy, 0.3);
  EXPECT_EQ(m.MatTab[2].name, "CONC");
  EXPECT_EQ(m.MatTab[2].ex, 2.482113E+07);
  EXPECT_EQ(s.log.lines[2], "导入材料信息 NMAT = 2");
}

TEST(Materials, MissingHeaderGivesNoMaterialsAndTheImportGoesOn) {
  Session s;
  s.Import(WithStories("  STORY BASE  ELEV 0\n"));
  EXPECT_EQ(s.model().NMAT, 0);
  EXPECT_EQ(s.model().MatTab.Length(), 0);
  EXPECT_EQ(s.log.lines[2], "导入材料信息 NMAT = 0");
  EXPECT_EQ(s.log.lines[3], "导入框架截面信息 NFrameSec = 0");
}

TEST(Materials, BadNumberStopsWithTheLineCountedAndPartlyFilled) {
  Session s;
  EXPECT_EQ(s.Import(WithStories("  STORY BASE  ELEV 0\n",
                                 "$ MATERIAL PROPERTIES\n  MATERIAL  \"A\"  M 2  W 1  TYPE \"I\"  E bad  U 0.2\n\n")),
            "'bad' is not a valid floating point value");
  EXPECT_EQ(s.model().NMAT, 1);
  EXPECT_EQ(s.model().MatTab[1].name, "A");
  EXPECT_EQ(s.model().MatTab[1].dens, 2);
  EXPECT_EQ(s.model().MatTab[1].ex, 0);
}

TEST(Import, ASmallerModelLeavesNothingOfTheLargerOne) {
  Session s;
  s.Import(WithStories(kThreeStories, kMaterials));
  s.Import(WithStories("  STORY S1  HEIGHT 3\n  STORY BASE  ELEV 0\n"));
  const Model& m = s.model();
  EXPECT_EQ(m.NSTORY, 1);
  EXPECT_EQ(m.StoryTab.Length(), 2);
  EXPECT_EQ(m.StoryTab[0].height, 0);
  EXPECT_EQ(m.NMAT, 0);
  EXPECT_EQ(m.MatTab.Length(), 0);
}

TEST(Import, LogsEverySectionAndTheClosingBlock) {
  Session s;
  ASSERT_EQ(s.Import(WithStories(kThreeStories, kMaterials)), "Range check error");
  // Without a points section the joint table size is negative.
  EXPECT_EQ(s.log.lines, (Lines{"导入ETABS模型", "导入楼层信息 NSTORY = 3", "导入材料信息 NMAT = 2",
                                "导入框架截面信息 NFrameSec = 0", "导入平面结点 NNode = -1"}));
  ASSERT_EQ(s.Import(WithStories(kThreeStories, "$ POINT COORDINATES\n\n")), "");
  EXPECT_EQ(s.log.lines,
            (Lines{"导入ETABS模型", "导入楼层信息 NSTORY = 3", "导入材料信息 NMAT = 0",
                   "导入框架截面信息 NFrameSec = 0", "导入平面结点 NNode = 0", "导入空间结点 NJoint = 0",
                   "导入结点约束 NFix = 0", "导入线单元几何信息 Nline = -1", "导入面单元几何信息 NArea = -1",
                   "导入墙壳截面信息 NWsec = 0", "导入框架单元信息 NFrame = 0", "导入框架单元的荷载",
                   "导入墙板单元信息 NShell = 0", "导入面单元的荷载", "",
                   "================================================", "导入模型完成"}));
}

}  // namespace
}  // namespace corvane::testing
