/*
 * Pins down the exact text of the ANSYS stream and the log lines written with it. One test exports
 * a session that has imported nothing, one cuts the materials block out of a full stream, and one
 * saves to a file and compares its bytes with a stream built in memory. The comparisons are
 * literal, so a changed blank line, digit or exponent width fails here.
 */
#include <gtest/gtest.h>

#include "tests/test_support.h"
#include "writer/export.h"

namespace corvane::testing {
namespace {

constexpr const char* kPreamble =
    "!Etabs Transfer into Ansys Data\nFINISH\n/CLEAR\n/FILENAME,1\n/PREP7\n/TITLE, vaved2aveve\n"
    "/UNITS,SI\n!units transfer: LenFactor=0.001  ForceFactor=1\n/NOPR\n/NERR,0\nET,1,BEAM44\n"
    "ET,2,SHELL63\nKEYOPT,2,3,2  !Drilling DOF consideration\n";

TEST(Export, WithoutAnImportWritesTheFixedSkeleton) {
  Session s;
  EXPECT_EQ(s.Stream(), std::string(kPreamble) +
                            "ET,3,MASS21\nKEYOPT,3,3,2\n\n\n!Frame Section\n!Joint Output\n"
                            "!Joint Output NUM = 0\n\n!key point for frame Output\n\n!Line Output\n\n"
                            "!Frame Output\nLSEL,ALL $ESIZE,,1 $LMESH,ALL\n\n!AREA OUTPUT\n"
                            "MSHKEY,2  $MSHAPE,0,2D\n\n!AREA ELEMENT OUTPUT\n"
                            "ASEL,ALL  $ESIZE,5,  $AMESH,ALL\n\n!Joint Constraint\n\nALLS\n"
                            "/VUP,ALL,Z\n/VIEW,,-1,-1,1\nEPLOT\n/GOPR\nFINISH\n");
  EXPECT_EQ(s.log.lines,
            (Lines{"生成 ANSYS 命令流", "==============================================", "(1)生成基本信息",
                   "(2)生成墙板的截面厚度", "(3)生成材料信息", "(4)生成框架截面", "(5)生成结点信息",
                   "(6)生成方向结点KEYPOINT", "(7)生成线几何", "(8)生成框架单元", "(9)生成面几何",
                   "(10)生成壳单元", "(10)生成节点约束"}));
}

// The stream between two lines, both excluded.
std::string Between(const std::string& stream, std::string_view from, std::string_view to) {
  // A missing start gives a visible marker, so the failed comparison names what was not found. A
  // missing end means the rest of the stream, and the end is sought only after the start.
  const size_t start = stream.find(from);
  if (start == std::string::npos) return "<" + std::string(from) + " missing>";
  const size_t begin = start + from.size();
  const size_t end = stream.find(to, begin);
  return stream.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

TEST(Export, MaterialsBlockOneGroupPerMaterialInTableOrder) {
  Session s;
  ASSERT_EQ(s.Import(WithStories("  STORY BASE  ELEV 0\n",
                                 "$ MATERIAL PROPERTIES\n"
                                 "  MATERIAL  \"CONC\"  M 2.4007  W 23.5  TYPE \"I\"  E 24855578.28  U 0.2\n"
                                 "  MATERIAL  \"STEEL\"  M 7.85  W 77  TYPE \"I\"  E 199947978.8  U 0.3\n"
                                 "  MATERIAL  \"A$B!C,D%E\"  M 1  W 1  TYPE \"I\"  E 1  U 0.1\n\n"
                                 "$ POINT COORDINATES\n\n")),
            "");
  // Materials are numbered from 1 in table order. DENS takes the M value (2.4007), not W (23.5),
  // and the characters $ ! , % in a name each become an underscore.
  EXPECT_EQ(Between(s.Stream(), "KEYOPT,3,3,2\n", "\n!Frame Section"),
            "\n"
            "!Material= CONC\nMP,EX,1,2.4856E+007\nMP,NUXY,1,2.0000E-001\nMP,DENS,1,2.4007E+000\n\n"
            "!Material= STEEL\nMP,EX,2,1.9995E+008\nMP,NUXY,2,3.0000E-001\nMP,DENS,2,7.8500E+000\n\n"
            "!Material= A_B_C_D_E\nMP,EX,3,1.0000E+000\nMP,NUXY,3,1.0000E-001\nMP,DENS,3,1.0000E+000\n\n");
}

TEST(Export, SavesWithCrLfAfterEveryLineAndLogsTheClosingLines) {
  const std::string path = std::string(CORVANE_BINARY_DIR) + "/export-test.ans";
  Session s;
  ExportAnsysForTest(s, path);
  const std::string bytes = ReadFileBytes(path);
  EXPECT_EQ(bytes.substr(0, 33), "!Etabs Transfer into Ansys Data\r\n");
  // The stream's last line is empty and gets its own CR LF, hence two pairs after FINISH.
  EXPECT_EQ(bytes.substr(bytes.size() - 10), "FINISH\r\n\r\n");
  MemoryLog scratch;
  // BuildStream logs too; the scratch log keeps those lines out of the count below.
  EXPECT_EQ(SplitIntoLines(bytes), BuildStream(Building{}, scratch));
  EXPECT_EQ(s.log.lines.back(), "已经生成ANSYS INPUT文件至指定目录");
  EXPECT_EQ(s.log.lines[s.log.lines.size() - 2], "=====================================");
  // A second export writes the same stream and appends its lines again.
  ExportAnsysForTest(s, path);
  EXPECT_EQ(ReadFileBytes(path), bytes);
  // Each export logs 15 lines: the 13 of the skeleton test and two closing ones.
  EXPECT_EQ(s.log.lines.size(), 30u);
}

}  // namespace
}  // namespace corvane::testing
