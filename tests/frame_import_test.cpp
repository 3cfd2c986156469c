/*
 * Feeds small e2k texts through the import and checks the resulting building: plan points, joints,
 * restraints, frame sections, members and line loads, together with the log and the error texts.
 * TwoStories and FrameModel supply the common part of the text, so a test adds just the sections
 * it is about, and the line numbers in expected errors depend on how many lines they put in front.
 * Members refer to joints, sections and materials by index, which Numbered turns into the stream's
 * number. Orientation points are checked both as computed from a member and as read back from its
 * keypoint line in the stream.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/test_support.h"
#include "text/format.h"
#include "writer/export.h"
#include "writer/orientation.h"

namespace corvane::testing {
namespace {

// Two stories above a base at 0 (story 1 at 3, story 2 at 6) and the given
// sections.
std::string TwoStories(std::string_view rest) {
  return WithStories("  STORY S2  HEIGHT 3\n  STORY S1  HEIGHT 3\n  STORY BASE  ELEV 0\n", rest);
}

// The point names equal their numbers in the table, so point n on level s is joint s * 3 + n when
// counted from 1.
constexpr const char* kThreePoints =
    "$ POINT COORDINATES\n  POINT \"1\"  0 0\n  POINT \"2\"  4 0\n  POINT \"3\"  4 6\n\n";

TEST(Points, CoordinatesAreRoundedToHundredths) {
  Session s;
  // Names may stand with or without quotes, and a third number after the coordinates does no harm.
  ASSERT_EQ(s.Import(TwoStories("$ POINT COORDINATES\n  POINT \"7\"  12.125 -3.5\n  POINT 8  2.375 3.14159  2\n\n")), "");
  const Building& m = s.model();
  ASSERT_EQ(m.points.size(), 2u);
  EXPECT_EQ(m.points[0].name, "7");
  // Ties go to the even digit: 12.125 becomes 12.12, while 2.375 below becomes 2.38. Both values
  // are exact in binary, so these are true ties, and rounding half up would give 12.13 here.
  EXPECT_EQ(m.points[0].x, 12.12);
  EXPECT_EQ(m.points[0].y, -3.5);
  EXPECT_EQ(m.points[1].x, 2.38);
  EXPECT_EQ(m.points[1].y, 3.14);
}

TEST(Joints, OnePerPointPerLevelNumberedFromTheBaseUp) {
  Session s;
  ASSERT_EQ(s.Import(TwoStories(kThreePoints)), "");
  const Building& m = s.model();
  ASSERT_EQ(m.joints.size(), 9u);
  // The points run fastest, the levels slowest: j = 4 is point 4 % 3 = 1, named 2, on level 4 / 3
  // = 1, at z = 3.
  for (size_t j = 0; j < 9; ++j) {
    SCOPED_TRACE(j);
    const PlanPoint& point = m.points[j % 3];
    EXPECT_EQ(m.joints[j].x, point.x);
    EXPECT_EQ(m.joints[j].y, point.y);
    EXPECT_EQ(m.joints[j].z, 3.0 * static_cast<double>(j / 3));
    // A joint becomes connected through a member that ends on it, and this model has none.
    EXPECT_FALSE(m.joints[j].connected);
  }
  // The first four log lines are those of kLogBeforePoints, so the point count is at index 4 and
  // the joint count at index 5.
  EXPECT_EQ(s.log.lines[4], "导入平面结点 NNode = 3");
  EXPECT_EQ(s.log.lines[5], "导入空间结点 NJoint = 9");
}

// The log of TwoStories up to the points section.
const Lines kLogBeforePoints = {"导入ETABS模型", "导入楼层信息 NSTORY = 2", "导入材料信息 NMAT = 0",
                                "导入框架截面信息 NFrameSec = 0"};

// No building is left; the log shows where the import stopped: in the
// points, or at the joints after a points line of -1.
TEST(Points, FailuresStopTheImport) {
  // Without a points section the point count is logged as -1 and the failure comes one step later.
  // A section that is present but broken fails before its count is logged, so the log tells the
  // two apart even where the error text is the same.
  const Lines atJoints = {"导入ETABS模型", "导入楼层信息 NSTORY = 2", "导入材料信息 NMAT = 0",
                          "导入框架截面信息 NFrameSec = 0", "导入平面结点 NNode = -1"};
  // Errors tied to an entry quote its file line after the message; the two range check errors have
  // no such second line. The value 1E17 is a valid number and fails only when it is rounded to
  // hundredths.
  const struct {
    const char* what;
    std::string points;
    std::string error;
    const Lines& log;
  } cases[] = {
      {"bad coordinate", "$ POINT COORDINATES\n  POINT 1  0 0\n  POINT 2  1,5 0\n\n",
       "'1,5' is not a valid floating point value\n第 10 行: POINT 2  1,5 0", kLogBeforePoints},
      {"short line", "$ POINT COORDINATES\n  POINT 1  0\n\n",
       "'' is not a valid floating point value\n第 9 行: POINT 1  0", kLogBeforePoints},
      {"coordinate too large to round", "$ POINT COORDINATES\n  POINT 1  1E17 0\n\n",
       "Invalid floating point operation\n第 9 行: POINT 1  1E17 0", kLogBeforePoints},
      {"no points section", "", "Range check error", atJoints},
      {"header without an empty line after it", "$ POINT COORDINATES\n  POINT 1  0 0", "Range check error", kLogBeforePoints},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    EXPECT_EQ(s.Import(TwoStories(c.points)), c.error);
    EXPECT_EQ(s.log.lines, c.log);
    // A failed import must not leave a half-filled building that a later export could pick up.
    EXPECT_FALSE(s.building.has_value());
  }
}

// The fourth point is named like a freedom word on purpose: it shows that the restraint words are
// looked for in the whole line, the name included.
constexpr const char* kFivePoints =
    "$ POINT COORDINATES\n  POINT A  0 0\n  POINT B  1 0\n  POINT C  2 0\n  POINT RZ  3 0\n"
    "  POINT E  5 0\n\n";

TEST(Restraints, ResolveToTheJointOfPointAndStory) {
  Session s;
  ASSERT_EQ(s.Import(TwoStories(std::string(kFivePoints) +
                                "$ POINT ASSIGNS\n"
                                "  POINTASSIGN  \"C\"  \"BASE\"  RESTRAINT \"UX UY UZ\"\n"
                                "  POINTASSIGN  \"C\"  \"S1\"  DIAPH \"D1\"\n"
                                "  POINTASSIGN  \"C\"  \"S2\"  RESTRAINT \"UX UY UZ RX RY RZ\"\n"
                                "  POINTASSIGN  \"A\"  \"BASE\"  RESTRAINT\n"
                                "  POINTASSIGN  \"RZ\"  \"BASE\"  RESTRAINT \"UX\"\n"
                                "  POINTASSIGN  \"C\"  \"NOWHERE\"  RESTRAINT \"UZ\"\n"
                                "  POINTASSIGN  \"F\"  \"S1\"  RESTRAINT \"UZ\"\n\n")),
            "");
  const Building& m = s.model();
  // Seven lines give six supports: the DIAPH line has no RESTRAINT word and is passed over. An
  // unknown story or point does not drop a line.
  ASSERT_EQ(m.supports.size(), 6u);
  // Joints as the stream numbers them, from 1: plan point n (from 1) on
  // level s is joint s * 5 + n.
  const struct {
    int ux, uy, uz, rx, ry, rz, joint;
  } expected[] = {
      {1, 1, 1, 0, 0, 0, 3},   // C at the base
      {1, 1, 1, 1, 1, 1, 13},  // C on story 2: 2 * 5 + 3
      {0, 0, 0, 0, 0, 0, 1},   // no freedom words
      {1, 0, 0, 0, 0, 1, 4},   // the point's own name RZ counts as a word
      {0, 0, 1, 0, 0, 0, 3},   // unknown story: z stays 0, the base level
      {0, 0, 1, 0, 0, 0, 6},   // unknown point: x, y stay 0, which is A's place on story 1
  };
  const char* names[] = {"C", "C", "A", "RZ", "C", "F"};
  for (size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const Support& fix = m.supports[k];
    const auto& e = expected[k];
    const Freedoms& r = fix.restrained;
    // Comparing all seven numbers as one vector prints the whole row on a failure, in the order UX
    // UY UZ RX RY RZ, then the joint.
    EXPECT_EQ((std::vector<int>{r[0], r[1], r[2], r[3], r[4], r[5], Numbered(fix.joint)}),
              (std::vector<int>{e.ux, e.uy, e.uz, e.rx, e.ry, e.rz, e.joint}));
    // The name is kept as written even when no such point exists, as with F.
    EXPECT_EQ(fix.pointName, names[k]);
  }
  EXPECT_EQ(s.log.lines[6], "导入结点约束 NFix = 6");
}

TEST(Restraints, PointsThatRoundToOnePlaceResolveToTheLaterJoint) {
  Session s;
  ASSERT_EQ(s.Import(TwoStories("$ POINT COORDINATES\n  POINT A  2 0\n  POINT B  2.001 0\n  POINT C  7 0\n\n"
                                "$ POINT ASSIGNS\n  POINTASSIGN  \"A\"  \"S1\"  RESTRAINT \"UZ\"\n\n")),
            "");
  // The joint is found by its coordinates, not by the point's name. Both A and B lie at x = 2.00
  // after rounding, so on level 1 joints 4 and 5 share a place and the later one wins, although
  // the line names A.
  EXPECT_EQ(Numbered(s.model().supports.at(0).joint), 5);
}

TEST(Restraints, WithoutTheSectionThereAreNone) {
  Session s;
  // Unlike the points, this section is optional: its absence gives an empty list and no error.
  ASSERT_EQ(s.Import(TwoStories(kFivePoints)), "");
  EXPECT_TRUE(s.model().supports.empty());
}

// The shape decides which dimension words are read and where they go; a pipe's T, for instance,
// lands in flangeThickness and leaves webThickness at 0. The words and shape names are matched by
// exact case.
TEST(FrameSections, ShapesAndTheirDimensionWords) {
  Session s;
  ASSERT_EQ(s.Import(TwoStories(
                "$ FRAME SECTIONS\n"
                "  FRAMESECTION  \"R\"  MATERIAL \"C30\"  SHAPE \"Rectangular\"  D 0.6  B 0.3\n"
                "  FRAMESECTION  \"P\"  MATERIAL \"S\"  SHAPE \"Pipe\"  D 0.3  T 0.01\n"
                "  FRAMESECTION  \"O\"  MATERIAL \"C40\"  SHAPE \"Circle\"  D 0.5\n"
                "  FRAMESECTION  \"I\"  MATERIAL \"S\"  SHAPE \"I/Wide Flange\"  D 0.4  B 0.2  TF 0.02  TW 0.01\n"
                "  FRAMESECTION  \"H\"  MATERIAL \"S\"  SHAPE \"Box/Tube\"  D 0.3  B 0.2  TF 0.012  TW 0.008\n"
                "  FRAMESECTION  \"C\"  MATERIAL \"S\"  SHAPE \"Channel Section\"  D 0.25  B 0.07  TF 0.011  TW 0.006\n"
                "  FRAMESECTION  \"X\"  MATERIAL \"S\"  SHAPE \"pipe\"  D 0.3\n"
                "  FRAMESECTION  \"Y\"  MATERIAL \"S\"  Shape \"Pipe\"  D 0.3  T 0.01\n"
                "  FRAMESECTION  \"TWO WORDS\"  MATERIAL \"S\"  SHAPE \"Pipe\"  D 0.3  T 0.01\n"
                "  FRAMESECTION  \"R\"  DESIGNTYPE \"CONCRETE\"\n"
                "  FRAMESECTION  \"L\"  MATERIAL \"S\"  SHAPE \"Angle\"  D 0.15  B 0.1  TF 0.015  TW 0.012\n"
                "  FRAMESECTION  \"T\"  MATERIAL \"S\"  SHAPE \"Tee\"  D 0.2  B 0.15  TF 0.014  TW 0.009\n"
                // Dimensions the legacy stream never read: not numbers, no shape, no error.
                "  FRAMESECTION  \"L2\"  MATERIAL \"S\"  SHAPE \"Angle\"  D 0.15  B 0.1\n"
                "\n" + std::string(kThreePoints))),
            "");
  const Building& m = s.model();
  // Thirteen lines give ten sections. Left out are Y, whose keyword is written Shape, the name
  // with a space in it, and the second R line, which has no SHAPE. X stays, but its lower-case
  // pipe is no known shape, so its D is not taken over either.
  ASSERT_EQ(m.frameSections.size(), 10u);
  const struct {
    const char* name;
    SectionShape shape;
    double d, b, tf, tw;
    const char* mat;
  } expected[] = {
      {"R", SectionShape::kRectangular, 0.6, 0.3, 0, 0, "C30"},
      {"P", SectionShape::kPipe, 0.3, 0, 0.01, 0, "S"},
      {"O", SectionShape::kCircle, 0.5, 0, 0, 0, "C40"},
      {"I", SectionShape::kIWide, 0.4, 0.2, 0.02, 0.01, "S"},
      {"H", SectionShape::kBoxTube, 0.3, 0.2, 0.012, 0.008, "S"},
      {"C", SectionShape::kChannel, 0.25, 0.07, 0.011, 0.006, "S"},
      {"X", SectionShape::kOther, 0, 0, 0, 0, "S"},
      {"L", SectionShape::kAngle, 0.15, 0.1, 0.015, 0.012, "S"},
      {"T", SectionShape::kTee, 0.2, 0.15, 0.014, 0.009, "S"},
      {"L2", SectionShape::kOther, 0, 0, 0, 0, "S"},
  };
  for (size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(k);
    const FrameSection& f = m.frameSections[k];
    const auto& e = expected[k];
    EXPECT_EQ(f.name, e.name);
    EXPECT_EQ(f.shape, e.shape);
    // Exact comparison works because dimensions are kept as parsed, without the rounding that plan
    // coordinates get.
    EXPECT_EQ(f.depth, e.d);
    EXPECT_EQ(f.width, e.b);
    EXPECT_EQ(f.flangeThickness, e.tf);
    EXPECT_EQ(f.webThickness, e.tw);
    EXPECT_EQ(f.materialName, e.mat);
  }
  EXPECT_EQ(s.log.lines[3], "导入框架截面信息 NFrameSec = 10");
}

TEST(FrameSections, MissingDimensionStopsTheImport) {
  Session s;
  EXPECT_EQ(s.Import(TwoStories("$ FRAME SECTIONS\n"
                                "  FRAMESECTION  \"A\"  MATERIAL \"C\"  SHAPE \"Circle\"  D 0.5\n"
                                "  FRAMESECTION  \"B\"  MATERIAL \"C\"  SHAPE \"Rectangular\"  D 0.6\n\n")),
            "'' is not a valid floating point value\n"
            "第 10 行: FRAMESECTION  \"B\"  MATERIAL \"C\"  SHAPE \"Rectangular\"  D 0.6");
  // Only the first three lines are expected: the section count is logged after the whole section
  // has been read, so one bad entry suppresses it even though A was good.
  EXPECT_EQ(s.log.lines, Lines(kLogBeforePoints.begin(), kLogBeforePoints.begin() + 3));
  EXPECT_FALSE(s.building.has_value());
}

// The building keeps no line objects: each line is assigned once here, and
// its member shows the kind and the plan ends the line gave.
TEST(LineConnectivities, KindsAndPlanEnds) {
  Session s;
  // The table has no frame sections at all, yet the assigns still make members: a SECTION name
  // that is not found does not drop the line.
  ASSERT_EQ(s.Import(TwoStories(std::string(kThreePoints) +
                                "$ LINE CONNECTIVITIES\n"
                                "  LINE  \"C1\"  COLUMN  \"3\"  \"3\"  1\n"
                                "  LINE  \"B1\"  BEAM  \"1\"  \"2\"  0\n"
                                "  LINE  \"D1\"  BRACE  \"2\"  \"3\"  0\n"
                                "  LINE  \"L1\"  LINE  \"1\"  \"3\"  0\n"
                                "  LINE  \"X1\"  Column  \"1\"  \"9\"  0\n"
                                "  LINE  \"S\"  BEAM\n\n"
                                "$ LINE ASSIGNS\n"
                                "  LINEASSIGN  \"C1\"  \"S1\"  SECTION \"W\"\n"
                                "  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"W\"\n"
                                "  LINEASSIGN  \"D1\"  \"S1\"  SECTION \"W\"\n"
                                "  LINEASSIGN  \"L1\"  \"S1\"  SECTION \"W\"\n"
                                "  LINEASSIGN  \"X1\"  \"S1\"  SECTION \"W\"\n"
                                "  LINEASSIGN  \"S\"  \"S1\"  SECTION \"W\"\n\n")),
            "");
  const Building& m = s.model();
  // Only the number of line objects remains in the building. It is 6 here, S included, although
  // that line names no points.
  EXPECT_EQ(m.lineObjects, 6);
  ASSERT_EQ(m.members.size(), 6u);
  const struct {
    const char* name;
    MemberKind kind;
    double x1, y1, x2, y2;
  } expected[] = {
      {"C1", MemberKind::kColumn, 4, 6, 4, 6}, {"B1", MemberKind::kBeam, 0, 0, 4, 0},
      {"D1", MemberKind::kBrace, 4, 0, 4, 6},  {"L1", MemberKind::kLine, 0, 0, 4, 6},
      {"X1", MemberKind::kOther, 0, 0, 0, 0},  // point 9 is unknown
      {"S", MemberKind::kBeam, 0, 0, 0, 0},
  };
  // Only the plan coordinates are compared here; the heights depend on kind and story and are
  // checked with the line assigns. X1 is kOther because Column is not in capitals.
  for (size_t l = 0; l < 6; ++l) {
    SCOPED_TRACE(l);
    const Member& member = m.members[l];
    const auto& e = expected[l];
    EXPECT_EQ(member.name, e.name);
    EXPECT_EQ(member.kind, e.kind);
    EXPECT_EQ(member.endI.x, e.x1);
    EXPECT_EQ(member.endI.y, e.y1);
    EXPECT_EQ(member.endJ.x, e.x2);
    EXPECT_EQ(member.endJ.y, e.y2);
  }
}

// Three points: 1 at (0, 0), 2 at (4, 0), 3 at (4, 6); levels 0, 3 and 6.
std::string FrameModel(std::string_view assigns, std::string_view loads = "") {
  return TwoStories(std::string(
                        "$ MATERIAL PROPERTIES\n"
                        "  MATERIAL  \"C30\"  M 2.4  W 23.5  TYPE \"ISOTROPIC\"  E 3E+07  U 0.2\n"
                        "  MATERIAL  \"S355\"  M 7.85  W 77  TYPE \"ISOTROPIC\"  E 2E+08  U 0.3\n\n"
                        "$ FRAME SECTIONS\n"
                        "  FRAMESECTION  \"C500\"  MATERIAL \"C30\"  SHAPE \"Rectangular\"  D 0.5  B 0.5\n"
                        "  FRAMESECTION  \"W\"  MATERIAL \"S355\"  SHAPE \"I/Wide Flange\"  D 0.4  B 0.2  TF 0.02  TW 0.01\n"
                        "  FRAMESECTION  \"NOMAT\"  MATERIAL \"S420\"  SHAPE \"Circle\"  D 0.3\n\n") +
                    kThreePoints +
                    "$ LINE CONNECTIVITIES\n"
                    "  LINE  \"C1\"  COLUMN  \"2\"  \"2\"  1\n"
                    "  LINE  \"B1\"  BEAM  \"1\"  \"2\"  0\n"
                    "  LINE  \"D1\"  BRACE  \"3\"  \"1\"  0\n"
                    "  LINE  \"L1\"  LINE  \"1\"  \"3\"  0\n"
                    "  LINE  \"TI\"  BEAM  \"2\"  \"3\"  0\n\n"
                    "$ LINE ASSIGNS\n" +
                    std::string(assigns) + "\n" + std::string(loads));
}

TEST(LineAssigns, EndsByKindStoryAndJoint) {
  Session s;
  ASSERT_EQ(s.Import(FrameModel("  LINEASSIGN  \"C1\"  \"S2\"  SECTION \"C500\"  ANG  0\n"
                                "  LINEASSIGN  \"C1\"  \"S1\"  SECTION \"C500\"  ANG  0\n"
                                "  LINEASSIGN  \"B1\"  \"S2\"  SECTION \"W\"  ANG  0\n"
                                "  LINEASSIGN  \"D1\"  \"S1\"  SECTION \"W\"  ANG  0\n"
                                "  LINEASSIGN  \"L1\"  \"S1\"  SECTION \"NOMAT\"  ANG  0\n"
                                "  LINEASSIGN  \"B1\"  \"S1\"  MESH \"DEFAULT\"\n"
                                "  LINEASSIGN  \"XX\"  \"S1\"  SECTION \"NONE\"\n")),
            "");
  const Building& m = s.model();
  // Seven lines give six members: the MESH line has no SECTION word and makes none. The line XX,
  // which has no connectivity, still makes one.
  ASSERT_EQ(m.members.size(), 6u);
  // Joints, sections and materials as the stream numbers them: from 1, 0
  // for none.
  const struct {
    int story;
    MemberKind kind;
    double zI, zJ;
    int jointI, jointJ, section, mat;
  } expected[] = {
      {2, MemberKind::kColumn, 6, 3, 8, 5, 1, 1},  // column on point 2, story 2: joints 2*3+2 and 1*3+2
      {1, MemberKind::kColumn, 3, 0, 5, 2, 1, 1},  // story 1 reaches down to the base
      {2, MemberKind::kBeam, 6, 6, 7, 8, 2, 2},
      {1, MemberKind::kBrace, 3, 0, 6, 1, 2, 2},   // end I (first point) at its story, end J below
      {1, MemberKind::kLine, 3, 3, 4, 6, 3, 0},    // section whose material is unknown
      {1, MemberKind::kOther, 0, 0, 1, 1, 0, 0},   // unknown line: both ends at (0, 0, 0)
  };
  for (size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const Member& f = m.members[k];
    const auto& e = expected[k];
    EXPECT_EQ(f.story, e.story);
    EXPECT_EQ(f.kind, e.kind);
    EXPECT_EQ(f.endI.z, e.zI);
    EXPECT_EQ(f.endJ.z, e.zJ);
    // Numbered adds 1 to the stored index, which counts from 0. The beam on story 2 runs from
    // point 1 to point 2, so its joints are 2 * 3 + 1 = 7 and 2 * 3 + 2 = 8.
    EXPECT_EQ(Numbered(f.jointI), e.jointI);
    EXPECT_EQ(Numbered(f.jointJ), e.jointJ);
    EXPECT_EQ(Numbered(f.section), e.section);
    EXPECT_EQ(Numbered(f.material), e.mat);
  }
  // Here the stored index is used directly: 1 picks W, the second section, which the table above
  // expects as number 2.
  const FrameSection& section = m.frameSections[static_cast<size_t>(m.members[2].section)];
  EXPECT_EQ(section.name, "W");
  EXPECT_EQ(section.depth, 0.4);
  EXPECT_EQ(section.materialName, "S355");
  ASSERT_EQ(m.joints.size(), 9u);
  for (int j = 1; j <= 9; ++j) {
    SCOPED_TRACE(j);
    // Both left over are on point 3: joint 3 at the base and joint 9 on story 2. The brace and the
    // line reach point 3 on story 1 only, which is joint 6.
    EXPECT_EQ(m.joints[static_cast<size_t>(j - 1)].connected, !(j == 3 || j == 9));
  }
  EXPECT_EQ(s.log.lines[10], "导入框架单元信息 NFrame = 6");
}

TEST(LineAssigns, ReleasesAnywhereInTheLine) {
  Session s;
  ASSERT_EQ(s.Import(FrameModel("  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"W\"  ANG  0  RELEASE \"M2I M3J\"\n"
                                "  LINEASSIGN  \"B1\"  \"S2\"  SECTION \"W\"  RELEASE \"TJ\"\n"
                                "  LINEASSIGN  \"TI\"  \"S1\"  SECTION \"W\"\n"
                                "  LINEASSIGN  \"B1\"  \"S2\"  SECTION \"W\"  RELEASE \"m2i\"\n")),
            "");
  const Building& m = s.model();
  ASSERT_EQ(m.members.size(), 4u);
  EXPECT_TRUE(m.members[0].releasedI);
  EXPECT_TRUE(m.members[0].releasedJ);
  EXPECT_FALSE(m.members[1].releasedI);
  EXPECT_TRUE(m.members[1].releasedJ);
  EXPECT_TRUE(m.members[2].releasedI);  // a line named TI
  EXPECT_FALSE(m.members[3].releasedI);
}

// As the stream writes an orientation keypoint.
std::string Point(double x, double y, double z) {
  // The precision in this format counts significant digits, not decimals, and the exponent has at
  // least three digits: 1.73205E-007.
  return Format("(%0.6E, %0.6E, %0.6E)", {x, y, z});
}
std::string Point(const Point3& p) { return Point(p.x, p.y, p.z); }

// The orientation keypoint of member k (from 1) as the stream writes it.
std::string StreamPoint(const Lines& stream, int k) {
  // Member k has keypoint 300000 + k. The comma at the end of the prefix keeps the number from
  // matching a longer one that begins with the same digits.
  const std::string head = "K," + std::to_string(300000 + k) + ",";
  for (const std::string_view line : stream) {
    if (!line.starts_with(head)) continue;
    std::string text = "(";
    // Puts a space after each comma, so that the text can be compared directly with that of Point.
    for (const char c : line.substr(head.size())) {
      text += c;
      if (c == ',') text += ' ';
    }
    return text + ")";
  }
  // Naming the missing number makes a failed comparison readable.
  return "<no keypoint " + std::to_string(300000 + k) + ">";
}

TEST(OrientationPoint, OrientationPointsOfBeamsAndColumns) {
  // The expected points lie one unit from end I, at right angles to the axis. For the beam, angle
  // 0 points up and angle 90 turns it to -y; for the column, which runs downwards from end I,
  // angle 0 gives -x and angle 90 gives +y.
  const struct {
    const char* what;
    double xI, yI, zI, xJ, yJ, zJ, ang;
    const char* point;
  } cases[] = {
      {"beam, angle 0", 0, 0, 3, 5, 0, 3, 0, "(1.73205E-007, 0.00000E+000, 4.00000E+000)"},
      {"beam, angle 90", 0, 0, 3, 5, 0, 3, 90, "(1.73205E-007, -1.00000E+000, 3.00000E+000)"},
      {"column, angle 0", 0, 0, 3, 0, 0, 0, 0, "(-1.00000E+000, 1.22465E-016, 3.00000E+000)"},
      {"column, angle 90", 0, 0, 3, 0, 0, 0, 90, "(-1.73205E-007, 1.00000E+000, 3.00000E+000)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Member f;
    f.endI = {c.xI, c.yI, c.zI};
    f.endJ = {c.xJ, c.yJ, c.zJ};
    f.angle = c.ang;
    EXPECT_EQ(Point(OrientationPoint(f)), c.point);
    // The stream writes the same point for the member alone in a building.
    Building building;
    // One level is enough. The building has no points, joints or sections, so the keypoint must
    // come from the member's ends and angle alone.
    building.stories.push_back({"BASE", 0, 0});
    building.members.push_back(f);
    MemoryLog log;
    EXPECT_EQ(StreamPoint(BuildStream(building, log), 1), c.point);
  }
  // The constants 6.283186 and 1.5707965 leave small offsets.
  Member column;
  column.endI.z = 3;
  // The first constant exceeds two pi by 6.928E-7, the second half of pi by 1.732E-7; the
  // difference is the 5.196E-7 expected here. The height is subtracted first, because beside 3 so
  // small an offset would not show in the digits printed.
  EXPECT_EQ(Format("%0.4E", {OrientationPoint(column).z - 3.0}), "5.196E-007");
}

TEST(LineAssigns, OrientationPointWithAndWithoutAngle) {
  Session s;
  // The first three assigns put the same beam on the same story and differ only in ANG, so
  // differing keypoints can come from the angle alone.
  ASSERT_EQ(s.Import(FrameModel("  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"W\"  ANG  90\n"
                                "  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"W\"\n"
                                "  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"W\"  ANG  0\n"
                                "  LINEASSIGN  \"XX\"  \"S1\"  SECTION \"W\"\n")),
            "");
  const Building& m = s.model();
  ASSERT_EQ(m.members.size(), 4u);
  const Lines stream = SplitIntoLines(s.Stream());
  EXPECT_EQ(m.members[0].angle, 90);
  // The same point as for the five-unit beam above, though this one is four units long: the length
  // of the axis does not matter.
  EXPECT_EQ(StreamPoint(stream, 1), "(1.73205E-007, -1.00000E+000, 3.00000E+000)");
  // Without an angle the section is oriented as with angle 0.
  EXPECT_EQ(m.members[1].angle, 0);
  EXPECT_EQ(StreamPoint(stream, 2), StreamPoint(stream, 3));
  EXPECT_EQ(StreamPoint(stream, 2), Point(OrientationPoint(m.members[2])));
  // No axis, no angle: the point stays at the origin.
  EXPECT_EQ(StreamPoint(stream, 4), Point(0, 0, 0));
}

// The import stops in the line assigns: the log ends with the shell
// properties, and no building is left.
TEST(LineAssigns, FailuresStopTheImport) {
  const struct {
    const char* what;
    std::string assigns;
    std::string error;
  } cases[] = {
      {"angle with coinciding ends", "  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"W\"\n  LINEASSIGN  \"XX\"  \"S1\"  SECTION \"W\"  ANG  0\n",
       "Invalid floating point operation\n第 31 行: LINEASSIGN  \"XX\"  \"S1\"  SECTION \"W\"  ANG  0"},
      {"angle that is no number", "  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"W\"  ANG  right\n",
       "'right' is not a valid floating point value\n第 30 行: LINEASSIGN  \"B1\"  \"S1\"  SECTION \"W\"  ANG  right"},
      {"comma in the angle", "  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"W\"  ANG  0,5\n",
       "'0,5' is not a valid floating point value\n第 30 行: LINEASSIGN  \"B1\"  \"S1\"  SECTION \"W\"  ANG  0,5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new session for each case, so that its log starts empty and can be counted.
    Session s;
    EXPECT_EQ(s.Import(FrameModel(c.assigns)), c.error);
    ASSERT_EQ(s.log.lines.size(), 10u);
    EXPECT_EQ(s.log.lines.back(), "导入墙壳截面信息 NWsec = 0");
    EXPECT_FALSE(s.building.has_value());
  }
}

// On a known story a column's end J lies one level lower. An unknown story counts as level 0,
// which has no level below, so both ends stay at the base on point 2, which is joint 0 * 3 + 2 =
// 2.
TEST(LineAssigns, ColumnOnAnUnknownStoryReadsNothingBelowTheBase) {
  Session s;
  ASSERT_EQ(s.Import(FrameModel("  LINEASSIGN  \"C1\"  \"NOWHERE\"  SECTION \"C500\"\n")), "");
  const Member& f = s.model().members.at(0);
  EXPECT_EQ(f.story, 0);
  EXPECT_EQ(f.endI.z, 0);  // the base level
  EXPECT_EQ(f.endJ.z, 0);
  EXPECT_EQ(Numbered(f.jointI), 2);
  EXPECT_EQ(Numbered(f.jointJ), 2);
}

TEST(LineLoads, UniformDeadAndLiveByNameAndStory) {
  Session s;
  ASSERT_EQ(s.Import(FrameModel(
                "  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"W\"  ANG  0\n"
                "  LINEASSIGN  \"B1\"  \"S2\"  SECTION \"W\"  ANG  0\n"
                "  LINEASSIGN  \"B1\"  \"S2\"  SECTION \"W\"  ANG  0\n"
                "  LINEASSIGN  \"C1\"  \"NOWHERE\"  SECTION \"W\"\n",
                "$ LINE OBJECT LOADS\n"
                "  LINELOAD  \"B1\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"DEAD\"  FVAL 12.5\n"
                "  LINELOAD  \"B1\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"DEAD\"  FVAL 13\n"
                "  LINELOAD  \"B1\"  \"S2\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"LIVE\"  FVAL 6\n"
                "  LINELOAD  \"B1\"  \"S1\"  TYPE \"POINTF\"  DIR \"GRAV\"  LC \"LIVE\"  FVAL 99\n"
                "  LINELOAD  \"B1\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"WIND\"  FVAL 99\n"
                "  LINELOAD  \"C1\"  \"BASE\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"DEAD\"  FVAL 2\n"
                "  LINELOAD  \"B9\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"DEAD\"  FVAL bad\n\n")),
            "");
  const Building& m = s.model();
  ASSERT_EQ(m.members.size(), 4u);
  // The later value replaces the earlier one: 12.5 and then 13 leave 13, not 25.5.
  EXPECT_EQ(m.members[0].deadLoad, 13);
  // The line has live values of other kinds, but POINTF is not uniform and WIND is neither dead
  // nor live, so both are passed over.
  EXPECT_EQ(m.members[0].liveLoad, 0);
  // A load goes to every member with its line name and story, so the two B1 members on S2 both get
  // 6.
  EXPECT_EQ(m.members[1].liveLoad, 6);
  EXPECT_EQ(m.members[2].liveLoad, 6);
  EXPECT_EQ(m.members[3].deadLoad, 2);  // story 0 goes by the base's name
  // Reaching this line also shows that the value bad was never parsed: no member is made from line
  // B9, so its load is skipped before FVAL is read.
  EXPECT_EQ(s.log.lines[11], "导入框架单元的荷载");
}

TEST(LineLoads, BadValueOfAMatchingLoadStopsTheImport) {
  Session s;
  // Here a member matches the load, so its value is needed, and the missing FVAL reads as an empty
  // text that is not a number.
  EXPECT_EQ(s.Import(FrameModel("  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"W\"  ANG  0\n",
                                "$ LINE OBJECT LOADS\n"
                                "  LINELOAD  \"B1\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"DEAD\"\n\n")),
            "'' is not a valid floating point value\n"
            "第 33 行: LINELOAD  \"B1\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"DEAD\"");
}

}  // namespace
}  // namespace corvane::testing
