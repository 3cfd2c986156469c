#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace corvane::testing {
namespace {

// An empty points section: without one the import stops at the joints.
constexpr const char* kNoPoints = "$ POINT COORDINATES\n\n";

constexpr const char* kThreeStories =
    "  STORY \"STORY3\"  HEIGHT 3.5\n"
    "  STORY \"STORY2\"  HEIGHT 3.5\n"
    "  STORY \"STORY1\"  HEIGHT 4\n"
    "  STORY \"BASE\"  ELEV 0\n";

TEST(Stories, NumberedFromTheBaseUpWithSummedElevations) {
  Session s;
  ASSERT_EQ(s.Import(WithStories(kThreeStories, kNoPoints)), "");
  const Building& m = s.model();
  ASSERT_EQ(m.stories.size(), 4u);
  const struct {
    const char* name;
    double elev;
  } expected[] = {{"BASE", 0}, {"STORY1", 4}, {"STORY2", 7.5}, {"STORY3", 11}};
  for (size_t k = 0; k <= 3; ++k) {
    EXPECT_EQ(m.stories[k].name, expected[k].name);
    EXPECT_EQ(m.stories[k].elevation, expected[k].elev);
  }
  EXPECT_EQ(m.stories[1].height, 4);
  EXPECT_EQ(m.stories[0].height, 0);
  EXPECT_EQ(s.log.lines[1], "导入楼层信息 NSTORY = 3");
}

TEST(Stories, BaseElevationShiftsEveryLevel) {
  Session s;
  ASSERT_EQ(s.Import(WithStories("  STORY S2  HEIGHT 3\n  STORY S1  HEIGHT 3\n  STORY B  ELEV -1.5\n", kNoPoints)), "");
  ASSERT_EQ(s.model().stories.size(), 3u);
  EXPECT_EQ(s.model().stories[0].elevation, -1.5);
  EXPECT_EQ(s.model().stories[0].name, "BASE");  // the base line's own name is not read
  EXPECT_EQ(s.model().stories[1].elevation, 1.5);
  EXPECT_EQ(s.model().stories[2].elevation, 4.5);
}

TEST(Stories, OnlyTheBaseLine) {
  Session s;
  ASSERT_EQ(s.Import(WithStories("  STORY BASE  ELEV 2\n", kNoPoints)), "");
  ASSERT_EQ(s.model().stories.size(), 1u);
  EXPECT_EQ(s.model().stories[0].elevation, 2);
  EXPECT_EQ(s.log.lines[1], "导入楼层信息 NSTORY = 0");
}

// How the import stops for a broken story section: the message, the log,
// and no building.
TEST(Stories, FailuresStopTheImport) {
  const struct {
    const char* what;
    std::string e2k;
    std::string error;
    Lines log;
  } cases[] = {
      {"no story header", "$ X\n\n  STORY A HEIGHT 3\n\n",
       "Range check error\n这不是 ETABS 的 e2k 模型文件: 没有 \"$ STORIES - IN SEQUENCE FROM TOP\" 一节", {"导入ETABS模型"}},
      {"header without an empty line after it",
       "$ X\n\n$ STORIES - IN SEQUENCE FROM TOP\n  STORY A  HEIGHT 3\n  STORY BASE  ELEV 0",
       "Range check error", {"导入ETABS模型"}},
      {"header directly followed by the empty line",
       "$ X\n\n$ STORIES - IN SEQUENCE FROM TOP\n\n",
       "'FROM' is not a valid floating point value\n第 3 行: $ STORIES - IN SEQUENCE FROM TOP", {"导入ETABS模型"}},
      {"header on the first line", "$ STORIES - IN SEQUENCE FROM TOP\n  STORY BASE  ELEV 0\n\n",
       "Range check error", {"导入ETABS模型"}},
      {"bad height", WithStories("  STORY S2  HEIGHT 3\n  STORY S1  HEIGHT 3,5\n  STORY BASE  ELEV 0\n"),
       "'3,5' is not a valid floating point value\n第 5 行: STORY S1  HEIGHT 3,5", {"导入ETABS模型"}},
      {"short base line", WithStories("  STORY S1  HEIGHT 3\n  STORY BASE\n"),
       "'' is not a valid floating point value\n第 5 行: STORY BASE", {"导入ETABS模型"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    EXPECT_EQ(s.Import(c.e2k), c.error);
    EXPECT_EQ(s.log.lines, c.log);
    EXPECT_FALSE(s.building.has_value());
  }
}

// Story lines are read from the one above the base upwards: of two bad
// heights, the lower one stops the import.
TEST(Stories, BadHeightStopsTheImportFromTheBaseUp) {
  const struct {
    const char* stories;
    const char* error;
  } cases[] = {
      {"  STORY S3  HEIGHT 3\n  STORY S2  HEIGHT x\n  STORY S1  HEIGHT 3\n  STORY BASE  ELEV 0\n",
       "'x' is not a valid floating point value\n第 5 行: STORY S2  HEIGHT x"},
      {"  STORY S3  HEIGHT y\n  STORY S2  HEIGHT x\n  STORY S1  HEIGHT 3\n  STORY BASE  ELEV 0\n",
       "'x' is not a valid floating point value\n第 5 行: STORY S2  HEIGHT x"},
      {"  STORY S3  HEIGHT y\n  STORY S2  HEIGHT 3\n  STORY S1  HEIGHT x\n  STORY BASE  ELEV 0\n",
       "'x' is not a valid floating point value\n第 6 行: STORY S1  HEIGHT x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stories);
    Session s;
    EXPECT_EQ(s.Import(WithStories(c.stories, kNoPoints)), c.error);
    EXPECT_EQ(s.log.lines, Lines{"导入ETABS模型"});
  }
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
  ASSERT_EQ(s.Import(WithStories("  STORY BASE  ELEV 0\n", std::string(kMaterials) + kNoPoints)), "");
  const Building& m = s.model();
  ASSERT_EQ(m.materials.size(), 2u);
  EXPECT_EQ(m.materials[0].name, "STEEL");
  EXPECT_EQ(m.materials[0].massDensity, 7.8271);
  EXPECT_EQ(m.materials[0].elasticModulus, 1.99948E+08);
  EXPECT_EQ(m.materials[0].poissonRatio, 0.3);
  EXPECT_EQ(m.materials[1].name, "CONC");
  EXPECT_EQ(m.materials[1].elasticModulus, 2.482113E+07);
  EXPECT_EQ(s.log.lines[2], "导入材料信息 NMAT = 2");
}

TEST(Materials, MissingHeaderGivesNoMaterialsAndTheImportGoesOn) {
  Session s;
  ASSERT_EQ(s.Import(WithStories("  STORY BASE  ELEV 0\n", kNoPoints)), "");
  EXPECT_TRUE(s.model().materials.empty());
  EXPECT_EQ(s.log.lines[2], "导入材料信息 NMAT = 0");
  EXPECT_EQ(s.log.lines[3], "导入框架截面信息 NFrameSec = 0");
}

TEST(Materials, BadNumberStopsTheImportAfterTheStories) {
  Session s;
  EXPECT_EQ(s.Import(WithStories("  STORY BASE  ELEV 0\n",
                                 "$ MATERIAL PROPERTIES\n  MATERIAL  \"A\"  M 2  W 1  TYPE \"I\"  E bad  U 0.2\n\n"
                                 "$ POINT COORDINATES\n\n")),
            "'bad' is not a valid floating point value\n"
            "第 7 行: MATERIAL  \"A\"  M 2  W 1  TYPE \"I\"  E bad  U 0.2");
  EXPECT_EQ(s.log.lines, (Lines{"导入ETABS模型", "导入楼层信息 NSTORY = 0"}));
  EXPECT_FALSE(s.building.has_value());
}

TEST(Import, ASmallerModelLeavesNothingOfTheLargerOne) {
  Session s;
  ASSERT_EQ(s.Import(WithStories(kThreeStories, std::string(kMaterials) + kNoPoints)), "");
  ASSERT_EQ(s.Import(WithStories("  STORY S1  HEIGHT 3\n  STORY BASE  ELEV 0\n", kNoPoints)), "");
  const Building& m = s.model();
  ASSERT_EQ(m.stories.size(), 2u);
  EXPECT_EQ(m.stories[0].height, 0);
  EXPECT_TRUE(m.materials.empty());
}

TEST(Import, LogsEverySectionAndTheClosingBlock) {
  Session s;
  ASSERT_EQ(s.Import(WithStories(kThreeStories, kMaterials)), "Range check error");
  // Without a points section the joint count is negative.
  EXPECT_EQ(s.log.lines, (Lines{"导入ETABS模型", "导入楼层信息 NSTORY = 3", "导入材料信息 NMAT = 2",
                                "导入框架截面信息 NFrameSec = 0", "导入平面结点 NNode = -1"}));
  ASSERT_EQ(s.Import(WithStories(kThreeStories, "$ POINT COORDINATES\n\n")), "");
  EXPECT_EQ(s.log.lines,
            (Lines{"导入ETABS模型", "导入楼层信息 NSTORY = 3", "导入材料信息 NMAT = 0",
                   "导入框架截面信息 NFrameSec = 0", "导入平面结点 NNode = 0", "导入空间结点 NJoint = 0",
                   "导入结点约束 NFix = 0", "导入线单元几何信息 Nline = -1", "导入面单元几何信息 NArea = -1",
                   "导入墙壳截面信息 NWsec = 0", "导入框架单元信息 NFrame = 0", "导入框架单元的荷载",
                   "导入墙板单元信息 NShell = 0", "导入面单元的荷载", "",
                   "================================================", "导入模型完成",
                   "警告: 文件不完整: 没有 \"$ END OF MODEL FILE\" 一行, 可能缺少后面的内容",
                   "警告: 模型没有框架单元和墙板单元: 命令流中没有单元"}));
}

}  // namespace
}  // namespace corvane::testing
