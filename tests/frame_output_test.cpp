#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace corvane::testing {
namespace {

// The lines of the stream from the line `from` (included) to the line `to`
// (excluded).
std::string Block(const std::string& stream, std::string_view from, std::string_view to) {
  const size_t begin = stream.find(std::string("\n") + std::string(from) + "\n");
  if (begin == std::string::npos) return "<" + std::string(from) + " missing>";
  const size_t end = stream.find(std::string("\n") + std::string(to) + "\n", begin + 1);
  return stream.substr(begin + 1, end == std::string::npos ? std::string::npos : end - begin - 1);
}

TEST(FrameSectionOutput, OneSectypeAndSecdataPerSection) {
  Session s;
  ASSERT_EQ(s.Import(WithStories(
                "  STORY BASE  ELEV 0\n",
                "$ FRAME SECTIONS\n"
                "  FRAMESECTION  \"C600X600\"  MATERIAL \"C\"  SHAPE \"Rectangular\"  D 0.6  B 0.6\n"
                "  FRAMESECTION  \"P300\"  MATERIAL \"S\"  SHAPE \"Pipe\"  D 0.3  T 0.01\n"
                "  FRAMESECTION  \"L100\"  MATERIAL \"S\"  SHAPE \"Angle\"  D 0.1\n"
                "  FRAMESECTION  \"P0\"  MATERIAL \"S\"  SHAPE \"Pipe\"  D 0.3  T 0\n"
                "  FRAMESECTION  \"O\"  MATERIAL \"S\"  SHAPE \"Circle\"  D 0.5\n"
                "  FRAMESECTION  \"I\"  MATERIAL \"S\"  SHAPE \"I/Wide Flange\"  D 0.4  B 0.2  TF 0.02  TW 0.01\n"
                "  FRAMESECTION  \"H\"  MATERIAL \"S\"  SHAPE \"Box/Tube\"  D 0.3  B 0.2  TF 0.012  TW 0.008\n"
                "  FRAMESECTION  \"C\"  MATERIAL \"S\"  SHAPE \"Channel Section\"  D 0.25  B 0.07  TF 0.011  TW 0.006\n"
                "  FRAMESECTION  \"A,B$C\"  MATERIAL \"S\"  SHAPE \"Circle\"  D 1\n\n"
                "$ POINT COORDINATES\n\n")),
            "");
  EXPECT_EQ(Block(s.Stream(), "!Frame Section", "!Joint Output"),
            "!Frame Section\n\n"
            "SECTYPE,1,BEAM,RECT,C600X600\nSECDATA,6.000E-001,6.000E-001\n\n"
            "SECTYPE,2,BEAM,CTUBE,P300\nSECDATA,1.400E-001,1.500E-001\n\n"
            "SECTYPE,3,BEAM,,L100\n\n"
            "SECTYPE,4,BEAM,CTUBE,P0\nSECDATA,1.500E-001,1.500E-001\n\n"
            "SECTYPE,5,BEAM,CSOLID,O\nSECDATA,2.500E-001\n\n"
            "SECTYPE,6,BEAM,I,I\nSECDATA,2.000E-001,2.000E-001,4.000E-001,2.000E-002,2.000E-002,1.000E-002,\n\n"
            "SECTYPE,7,BEAM,HREC,H\nSECDATA,2.000E-001,3.000E-001,8.000E-003,8.000E-003,1.200E-002,1.200E-002,\n\n"
            "SECTYPE,8,BEAM,CHAN,C\nSECDATA,7.000E-002,7.000E-002,2.500E-001,1.100E-002,1.100E-002,6.000E-003,\n\n"
            "SECTYPE,9,BEAM,CSOLID,A_B_C\nSECDATA,5.000E-001");
}

// Three points 1 (1, 0), 2 (4, 0), 3 (9, 0); base at 0, story S1 at 3.
std::string OneStory(std::string_view lines, std::string_view assigns, std::string_view restraints = "") {
  return WithStories("  STORY S1  HEIGHT 3\n  STORY BASE  ELEV 0\n",
                     std::string("$ MATERIAL PROPERTIES\n"
                                 "  MATERIAL  \"C30\"  M 2.4  W 23.5  TYPE \"I\"  E 3E+07  U 0.2\n"
                                 "  MATERIAL  \"S\"  M 7.85  W 77  TYPE \"I\"  E 2E+08  U 0.3\n\n"
                                 "$ FRAME SECTIONS\n"
                                 "  FRAMESECTION  \"A\"  MATERIAL \"C30\"  SHAPE \"Circle\"  D 0.5\n"
                                 "  FRAMESECTION  \"B\"  MATERIAL \"C30\"  SHAPE \"Circle\"  D 0.5\n"
                                 "  FRAMESECTION  \"W\"  MATERIAL \"S\"  SHAPE \"Circle\"  D 0.5\n\n"
                                 "$ POINT COORDINATES\n  POINT 1  1 0\n  POINT 2  4 0\n  POINT 3  9 0\n\n"
                                 "$ POINT ASSIGNS\n") +
                         std::string(restraints) + "\n$ LINE CONNECTIVITIES\n" + std::string(lines) +
                         "\n$ LINE ASSIGNS\n" + std::string(assigns) + "\n");
}

TEST(KeypointOutput, OnlyUsedJointsUnderTheirNumbers) {
  Session s;
  ASSERT_EQ(s.Import(OneStory("  LINE  \"C1\"  COLUMN  \"2\"  \"2\"  1\n",
                              "  LINEASSIGN  \"C1\"  \"S1\"  SECTION \"A\"  ANG  0\n"
                              "  LINEASSIGN  \"C1\"  \"S1\"  SECTION \"A\"  ANG  0\n",
                              "  POINTASSIGN  \"3\"  \"BASE\"  RESTRAINT \"UX\"\n")),
            "");
  const std::string stream = s.Stream();
  EXPECT_EQ(Block(stream, "!Joint Output", "!key point for frame Output"),
            "!Joint Output\n"
            "K,2,4.00000E+000,0.00000E+000,0.00000E+000\n"
            "K,5,4.00000E+000,0.00000E+000,3.00000E+000\n"
            "!Joint Output NUM = 2\n");
  // A restrained joint that no element uses gets no keypoint, but its DK lines.
  EXPECT_EQ(Block(stream, "!Joint Constraint", "ALLS"), "!Joint Constraint\nKSEL,S,KP,,3\nDK,3,UX\n");
  EXPECT_EQ(s.Stream(), stream);  // exporting again changes nothing
}

TEST(FrameMemberOutput, OrientationKeypointLineAndAttributes) {
  Session s;
  ASSERT_EQ(s.Import(OneStory("  LINE  \"B1\"  BEAM  \"1\"  \"2\"  0\n  LINE  \"B2\"  BEAM  \"1\"  \"2\"  0\n",
                              "  LINEASSIGN  \"B2\"  \"S1\"  SECTION \"W\"  ANG  0\n"
                              "  LINEASSIGN  \"B2\"  \"S1\"  SECTION \"W\"  ANG  0\n")),
            "");
  EXPECT_EQ(Block(s.Stream(), "!key point for frame Output", "!AREA OUTPUT"),
            "!key point for frame Output\n"
            "K,300001,1.00000E+000,0.00000E+000,4.00000E+000\n"
            "K,300002,1.00000E+000,0.00000E+000,4.00000E+000\n\n"
            "!Line Output\nL,4,5\nL,4,5\n\n"
            "!Frame Output\n"
            "LSEL,S,,,1  $LATT,2,,1,,300001,,3\n"
            "LSEL,S,,,2  $LATT,2,,1,,300002,,3\n"
            "LSEL,ALL $ESIZE,,1 $LMESH,ALL\n");
}

TEST(FrameMemberOutput, BeamOfSectionThreeAndMaterialTwo) {
  Session s;
  ASSERT_EQ(s.Import(WithStories("  STORY S1  HEIGHT 3\n  STORY BASE  ELEV 0\n",
                                 "$ MATERIAL PROPERTIES\n"
                                 "  MATERIAL  \"M1\"  M 1  W 1  TYPE \"I\"  E 1  U 0.1\n"
                                 "  MATERIAL  \"M2\"  M 1  W 1  TYPE \"I\"  E 1  U 0.1\n\n"
                                 "$ FRAME SECTIONS\n"
                                 "  FRAMESECTION  \"S1\"  MATERIAL \"M1\"  SHAPE \"Circle\"  D 0.5\n"
                                 "  FRAMESECTION  \"S2\"  MATERIAL \"M1\"  SHAPE \"Circle\"  D 0.5\n"
                                 "  FRAMESECTION  \"S3\"  MATERIAL \"M2\"  SHAPE \"Circle\"  D 0.5\n\n"
                                 "$ POINT COORDINATES\n  POINT 1  0 0\n  POINT 2  5 0\n\n"
                                 "$ LINE CONNECTIVITIES\n  LINE  \"B1\"  BEAM  \"1\"  \"2\"  0\n\n"
                                 "$ LINE ASSIGNS\n  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"S3\"  ANG  0\n\n")),
            "");
  EXPECT_EQ(Block(s.Stream(), "!key point for frame Output", "!AREA OUTPUT"),
            "!key point for frame Output\nK,300001,1.73205E-007,0.00000E+000,4.00000E+000\n\n"
            "!Line Output\nL,3,4\n\n"
            "!Frame Output\nLSEL,S,,,1  $LATT,2,,1,,300001,,3\nLSEL,ALL $ESIZE,,1 $LMESH,ALL\n");
}

// A member whose end has no joint, or whose two ends are one joint, gets no
// line; the attribute lines keep selecting the lines actually made.
TEST(FrameMemberOutput, MembersWithoutALineKeepTheNumberingInStep) {
  Session s;
  ASSERT_EQ(s.Import(OneStory("  LINE  \"B1\"  BEAM  \"1\"  \"2\"  0\n"
                              "  LINE  \"B2\"  BEAM  \"2\"  \"3\"  0\n"
                              "  LINE  \"NOPT\"  BEAM  \"2\"  \"99\"  0\n"
                              "  LINE  \"SAME\"  BEAM  \"3\"  \"3\"  0\n",
                              "  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"A\"  ANG  0\n"
                              "  LINEASSIGN  \"UNKNOWN\"  \"S1\"  SECTION \"A\"\n"
                              "  LINEASSIGN  \"NOPT\"  \"S1\"  SECTION \"A\"  ANG  0\n"
                              "  LINEASSIGN  \"SAME\"  \"S1\"  SECTION \"A\"\n"
                              "  LINEASSIGN  \"B2\"  \"S1\"  SECTION \"B\"  ANG  0\n")),
            "");
  const std::string stream = s.Stream();
  EXPECT_EQ(Block(stream, "!Line Output", "!AREA OUTPUT"),
            "!Line Output\nL,4,5\nL,5,6\n\n"
            "!Frame Output\n"
            "LSEL,S,,,1  $LATT,1,,1,,300001,,1\n"
            "LSEL,S,,,2  $LATT,1,,1,,300005,,2\n"
            "LSEL,ALL $ESIZE,,1 $LMESH,ALL\n");
  // Every member keeps its orientation keypoint.
  EXPECT_NE(stream.find("\nK,300004,"), std::string::npos);
}

TEST(ConstraintOutput, OneGroupPerRestraintInFileOrder) {
  Session s;
  ASSERT_EQ(s.Import(OneStory("", "",
                              "  POINTASSIGN  \"3\"  \"BASE\"  RESTRAINT \"UX UY UZ RX RY RZ\"\n"
                              "  POINTASSIGN  \"1\"  \"S1\"  RESTRAINT \"UX UY UZ\"\n"
                              "  POINTASSIGN  \"2\"  \"BASE\"  RESTRAINT\n"
                              "  POINTASSIGN  \"2\"  \"BASE\"  RESTRAINT \"RZ\"\n"
                              "  POINTASSIGN  \"9\"  \"S1\"  RESTRAINT \"UY\"\n")),
            "");
  EXPECT_EQ(Block(s.Stream(), "!Joint Constraint", "/VUP,ALL,Z"),
            "!Joint Constraint\n"
            "KSEL,S,KP,,3\nDK,3,UX\nDK,3,UY\nDK,3,UZ\nDK,3,RX\nDK,3,RY\nDK,3,RZ\n"
            "KSEL,S,KP,,4\nDK,4,UX\nDK,4,UY\nDK,4,UZ\n"
            "KSEL,S,KP,,2\n"
            "KSEL,S,KP,,2\nDK,2,RZ\n"
            "KSEL,S,KP,,0\nDK,0,UY\n"  // unknown point: no joint, keypoint 0
            "\nALLS");
}

}  // namespace
}  // namespace corvane::testing
