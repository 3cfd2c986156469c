#include <gtest/gtest.h>

#include "reader/import.h"
#include "tests/test_support.h"
#include "text/format.h"

namespace corvane::testing {
namespace {

// Two stories above a base at 0 (story 1 at 3, story 2 at 6) and the given
// sections.
std::string TwoStories(std::string_view rest) {
  return WithStories("  STORY S2  HEIGHT 3\n  STORY S1  HEIGHT 3\n  STORY BASE  ELEV 0\n", rest);
}

constexpr const char* kThreePoints =
    "$ POINT COORDINATES\n  POINT \"1\"  0 0\n  POINT \"2\"  4 0\n  POINT \"3\"  4 6\n\n";

TEST(Points, CoordinatesAreRoundedToHundredths) {
  Session s;
  ASSERT_EQ(s.Import(TwoStories("$ POINT COORDINATES\n  POINT \"7\"  12.125 -3.5\n  POINT 8  2.375 3.14159  2\n\n")), "");
  const Model& m = s.model();
  ASSERT_EQ(m.NNode, 2);
  EXPECT_EQ(m.NodeTab[1].name, "7");
  EXPECT_EQ(m.NodeTab[1].x, 12.12);
  EXPECT_EQ(m.NodeTab[1].y, -3.5);
  EXPECT_EQ(m.NodeTab[2].x, 2.38);
  EXPECT_EQ(m.NodeTab[2].y, 3.14);
}

TEST(Joints, OnePerPointPerLevelNumberedFromTheBaseUp) {
  Session s;
  ASSERT_EQ(s.Import(TwoStories(kThreePoints)), "");
  const Model& m = s.model();
  ASSERT_EQ(m.NJoint, 9);
  EXPECT_EQ(m.JointTab.Length(), (2 + 2) * 3 + 1);
  for (int j = 1; j <= 9; ++j) {
    SCOPED_TRACE(j);
    const tnode& point = m.NodeTab[(j - 1) % 3 + 1];
    EXPECT_EQ(m.JointTab[j].x, point.x);
    EXPECT_EQ(m.JointTab[j].y, point.y);
    EXPECT_EQ(m.JointTab[j].z, 3.0 * ((j - 1) / 3));
    EXPECT_EQ(m.JointTab[j].used, 0);
  }
  EXPECT_EQ(s.log.lines[4], "导入平面结点 NNode = 3");
  EXPECT_EQ(s.log.lines[5], "导入空间结点 NJoint = 9");
}

TEST(Points, FailuresStopTheImport) {
  const struct {
    const char* what;
    std::string points;
    std::string error;
    int nnode;
  } cases[] = {
      {"bad coordinate", "$ POINT COORDINATES\n  POINT 1  0 0\n  POINT 2  1,5 0\n\n",
       "'1,5' is not a valid floating point value", 2},
      {"short line", "$ POINT COORDINATES\n  POINT 1  0\n\n", "'' is not a valid floating point value", 1},
      {"coordinate too large to round", "$ POINT COORDINATES\n  POINT 1  1E17 0\n\n",
       "Invalid floating point operation", 1},
      {"no points section", "", "Range check error", -1},
      {"header without an empty line after it", "$ POINT COORDINATES\n  POINT 1  0 0", "Range check error", -8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    EXPECT_EQ(s.Import(TwoStories(c.points)), c.error);
    EXPECT_EQ(s.model().NNode, c.nnode);
  }
}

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
  const Model& m = s.model();
  ASSERT_EQ(m.NFix, 6);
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
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    const TFIX& fix = m.FixTab[k];
    const auto& e = expected[k - 1];
    EXPECT_EQ((std::vector<int>{fix.ux, fix.uy, fix.uz, fix.rx, fix.ry, fix.rz, fix.joint}),
              (std::vector<int>{e.ux, e.uy, e.uz, e.rx, e.ry, e.rz, e.joint}));
  }
  EXPECT_EQ(s.log.lines[6], "导入结点约束 NFix = 6");
}

TEST(Restraints, PointsThatRoundToOnePlaceResolveToTheLaterJoint) {
  Session s;
  ASSERT_EQ(s.Import(TwoStories("$ POINT COORDINATES\n  POINT A  2 0\n  POINT B  2.001 0\n  POINT C  7 0\n\n"
                                "$ POINT ASSIGNS\n  POINTASSIGN  \"A\"  \"S1\"  RESTRAINT \"UZ\"\n\n")),
            "");
  EXPECT_EQ(s.model().FixTab[1].joint, 5);
}

TEST(Restraints, WithoutTheSectionThereAreNone) {
  Session s;
  ASSERT_EQ(s.Import(TwoStories(kFivePoints)), "");
  EXPECT_EQ(s.model().NFix, 0);
  EXPECT_EQ(s.model().FixTab.Length(), 0);
}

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
                "\n" + std::string(kThreePoints))),
            "");
  const Model& m = s.model();
  ASSERT_EQ(m.NFrameSec, 7);
  EXPECT_EQ(m.FrameSecTab.Length(), 11);
  const struct {
    const char* name;
    int shape;
    double d, b, tf, tw;
    const char* mat;
  } expected[] = {
      {"R", kShapeRectangular, 0.6, 0.3, 0, 0, "C30"},
      {"P", kShapePipe, 0.3, 0, 0.01, 0, "S"},
      {"O", kShapeCircle, 0.5, 0, 0, 0, "C40"},
      {"I", kShapeIWide, 0.4, 0.2, 0.02, 0.01, "S"},
      {"H", kShapeBoxTube, 0.3, 0.2, 0.012, 0.008, "S"},
      {"C", kShapeChannel, 0.25, 0.07, 0.011, 0.006, "S"},
      {"X", kShapeOther, 0, 0, 0, 0, ""},
  };
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE(k);
    const tframesec& f = m.FrameSecTab[k];
    const auto& e = expected[k - 1];
    EXPECT_EQ(f.name, e.name);
    EXPECT_EQ(f.shape, e.shape);
    EXPECT_EQ(f.d, e.d);
    EXPECT_EQ(f.b, e.b);
    EXPECT_EQ(f.tf, e.tf);
    EXPECT_EQ(f.tw, e.tw);
    EXPECT_EQ(f.matName, e.mat);
  }
  EXPECT_EQ(s.log.lines[3], "导入框架截面信息 NFrameSec = 7");
}

TEST(FrameSections, MissingDimensionStopsTheImport) {
  Session s;
  EXPECT_EQ(s.Import(TwoStories("$ FRAME SECTIONS\n"
                                "  FRAMESECTION  \"A\"  MATERIAL \"C\"  SHAPE \"Circle\"  D 0.5\n"
                                "  FRAMESECTION  \"B\"  MATERIAL \"C\"  SHAPE \"Rectangular\"  D 0.6\n\n")),
            "'' is not a valid floating point value");
  const Model& m = s.model();
  EXPECT_EQ(m.NFrameSec, 2);
  EXPECT_EQ(m.FrameSecTab[2].name, "B");
  EXPECT_EQ(m.FrameSecTab[2].shape, kShapeOther);
  EXPECT_EQ(m.FrameSecTab[2].d, 0.6);
  EXPECT_EQ(m.FrameSecTab[2].matName, "");
}

TEST(LineConnectivities, KindsAndPlanEnds) {
  Session s;
  ASSERT_EQ(s.Import(TwoStories(std::string(kThreePoints) +
                                "$ LINE CONNECTIVITIES\n"
                                "  LINE  \"C1\"  COLUMN  \"3\"  \"3\"  1\n"
                                "  LINE  \"B1\"  BEAM  \"1\"  \"2\"  0\n"
                                "  LINE  \"D1\"  BRACE  \"2\"  \"3\"  0\n"
                                "  LINE  \"L1\"  LINE  \"1\"  \"3\"  0\n"
                                "  LINE  \"X1\"  Column  \"1\"  \"9\"  0\n"
                                "  LINE  \"S\"  BEAM\n\n")),
            "");
  const Model& m = s.model();
  ASSERT_EQ(m.Nline, 6);
  const struct {
    const char* name;
    int kind;
    double x1, y1, x2, y2;
    const char* p1;
    const char* p2;
  } expected[] = {
      {"C1", kColumn, 4, 6, 4, 6, "3", "3"}, {"B1", kBeam, 0, 0, 4, 0, "1", "2"},
      {"D1", kBrace, 4, 0, 4, 6, "2", "3"},  {"L1", kLine, 0, 0, 4, 6, "1", "3"},
      {"X1", kLineOther, 0, 0, 0, 0, "1", ""}, {"S", kBeam, 0, 0, 0, 0, "", ""},
  };
  for (int l = 1; l <= 6; ++l) {
    SCOPED_TRACE(l);
    const tline& line = m.LineTab[l];
    const auto& e = expected[l - 1];
    EXPECT_EQ(line.name, e.name);
    EXPECT_EQ(line.lineKind, e.kind);
    EXPECT_EQ(line.x1, e.x1);
    EXPECT_EQ(line.y1, e.y1);
    EXPECT_EQ(line.x2, e.x2);
    EXPECT_EQ(line.y2, e.y2);
    EXPECT_EQ(line.point1, e.p1);
    EXPECT_EQ(line.point2, e.p2);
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
  const Model& m = s.model();
  ASSERT_EQ(m.NFrame, 6);
  EXPECT_EQ(m.FrameTab.Length(), 8);
  const struct {
    int story, kind;
    double zI, zJ;
    int jointI, jointJ, section, mat;
  } expected[] = {
      {2, kColumn, 6, 3, 8, 5, 1, 1},  // column on point 2, story 2: joints 2*3+2 and 1*3+2
      {1, kColumn, 3, 0, 5, 2, 1, 1},  // story 1 reaches down to the base
      {2, kBeam, 6, 6, 7, 8, 2, 2},
      {1, kBrace, 3, 0, 6, 1, 2, 2},   // end I (first point) at its story, end J below
      {1, kLine, 3, 3, 4, 6, 3, 0},    // section whose material is unknown
      {1, kLineOther, 0, 0, 1, 1, 0, 0},  // unknown line: both ends at (0, 0, 0)
  };
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    const tframe& f = m.FrameTab[k];
    const auto& e = expected[k - 1];
    EXPECT_EQ(f.story, e.story);
    EXPECT_EQ(f.lineKind, e.kind);
    EXPECT_EQ(f.zI, e.zI);
    EXPECT_EQ(f.zJ, e.zJ);
    EXPECT_EQ(f.jointI, e.jointI);
    EXPECT_EQ(f.jointJ, e.jointJ);
    EXPECT_EQ(f.section, e.section);
    EXPECT_EQ(f.mat, e.mat);
  }
  EXPECT_EQ(m.FrameTab[3].secName, "W");
  EXPECT_EQ(m.FrameTab[3].d, 0.4);
  EXPECT_EQ(m.FrameTab[3].matName, "S355");
  for (int j = 1; j <= m.NJoint; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(m.JointTab[j].used, j == 3 || j == 9 ? 0 : 1);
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
  const Model& m = s.model();
  EXPECT_EQ(m.FrameTab[1].releaseI, 1);
  EXPECT_EQ(m.FrameTab[1].releaseJ, 1);
  EXPECT_EQ(m.FrameTab[2].releaseI, 0);
  EXPECT_EQ(m.FrameTab[2].releaseJ, 1);
  EXPECT_EQ(m.FrameTab[3].releaseI, 1);  // a line named TI
  EXPECT_EQ(m.FrameTab[4].releaseI, 0);
}

// As the stream writes an orientation keypoint.
std::string Point(double x, double y, double z) {
  return Format("(%0.6E, %0.6E, %0.6E)", {x, y, z});
}

TEST(CalcFrameKeypoint, OrientationPointsOfBeamsAndColumns) {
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
    tframe f;
    f.xI = c.xI, f.yI = c.yI, f.zI = c.zI, f.xJ = c.xJ, f.yJ = c.yJ, f.zJ = c.zJ, f.ang = c.ang;
    CalcFrameKeypoint(f);
    EXPECT_EQ(Point(f.orientX, f.orientY, f.orientZ), c.point);
  }
  // The constants 6.283186 and 1.5707965 leave small offsets.
  tframe column;
  column.zI = 3;
  CalcFrameKeypoint(column);
  EXPECT_EQ(Format("%0.4E", {column.orientZ - 3.0}), "5.196E-007");
}

TEST(LineAssigns, OrientationPointWithAndWithoutAngle) {
  Session s;
  ASSERT_EQ(s.Import(FrameModel("  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"W\"  ANG  90\n"
                                "  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"W\"\n"
                                "  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"W\"  ANG  0\n"
                                "  LINEASSIGN  \"XX\"  \"S1\"  SECTION \"W\"\n")),
            "");
  const Model& m = s.model();
  EXPECT_EQ(m.FrameTab[1].ang, 90);
  EXPECT_EQ(Point(m.FrameTab[1].orientX, m.FrameTab[1].orientY, m.FrameTab[1].orientZ),
            "(1.73205E-007, -1.00000E+000, 3.00000E+000)");
  // Without an angle the section is oriented as with angle 0.
  EXPECT_EQ(m.FrameTab[2].ang, 0);
  EXPECT_EQ(Point(m.FrameTab[2].orientX, m.FrameTab[2].orientY, m.FrameTab[2].orientZ),
            Point(m.FrameTab[3].orientX, m.FrameTab[3].orientY, m.FrameTab[3].orientZ));
  // No axis, no angle: the point stays at the origin.
  EXPECT_EQ(Point(m.FrameTab[4].orientX, m.FrameTab[4].orientY, m.FrameTab[4].orientZ),
            Point(0, 0, 0));
}

TEST(LineAssigns, FailuresStopTheImport) {
  const struct {
    const char* what;
    std::string assigns;
    std::string error;
    int members;
  } cases[] = {
      {"angle with coinciding ends", "  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"W\"\n  LINEASSIGN  \"XX\"  \"S1\"  SECTION \"W\"  ANG  0\n",
       "Invalid floating point operation", 2},
      {"angle that is no number", "  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"W\"  ANG  right\n",
       "'right' is not a valid floating point value", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    EXPECT_EQ(s.Import(FrameModel(c.assigns)), c.error);
    EXPECT_EQ(s.model().NFrame, 0);  // counted at the end of the section
    EXPECT_EQ(s.model().FrameTab[c.members].name, c.members == 2 ? "XX" : "B1");
  }
}

TEST(LineAssigns, ColumnOnAnUnknownStoryReadsNothingBelowTheBase) {
  Session s;
  ASSERT_EQ(s.Import(FrameModel("  LINEASSIGN  \"C1\"  \"NOWHERE\"  SECTION \"C500\"\n")), "");
  const tframe& f = s.model().FrameTab[1];
  EXPECT_EQ(f.story, 0);
  EXPECT_EQ(f.zI, 0);  // the base level
  EXPECT_EQ(f.zJ, 0);
  EXPECT_EQ(f.jointI, 2);
  EXPECT_EQ(f.jointJ, 2);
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
  const Model& m = s.model();
  EXPECT_EQ(m.FrameTab[1].dead, 13);
  EXPECT_EQ(m.FrameTab[1].live, 0);
  EXPECT_EQ(m.FrameTab[2].live, 6);
  EXPECT_EQ(m.FrameTab[3].live, 6);
  EXPECT_EQ(m.FrameTab[4].dead, 2);  // story 0 goes by the base's name
  EXPECT_EQ(s.log.lines[11], "导入框架单元的荷载");
}

TEST(LineLoads, BadValueOfAMatchingLoadStopsTheImport) {
  Session s;
  EXPECT_EQ(s.Import(FrameModel("  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"W\"  ANG  0\n",
                                "$ LINE OBJECT LOADS\n"
                                "  LINELOAD  \"B1\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"DEAD\"\n\n")),
            "'' is not a valid floating point value");
}

}  // namespace
}  // namespace corvane::testing
