// Files in units other than kN and m: everything the building keeps is
// converted, so the stream is the one of the same model in kN and m.
#include <gtest/gtest.h>

#include <string>

#include "tests/test_support.h"

namespace corvane::testing {
namespace {

// One model written in some units: the words of its UNITS line and every
// number that carries a unit.
struct Written {
  // The values are kept as text and spliced into the file unchanged, so the reader meets exactly
  // these digits. The initialisers below are positional: a new field must go into each row at the
  // same place.
  const char *force, *length;
  // depth and width serve both frame sections as D and B, flange and web the steel one alone. half
  // places point 5 in the middle of the plan, and depth is also that point's third number.
  const char *height, *span, *half, *depth, *width, *flange, *web, *slab;
  // Modulus and weight 1 belong to CONC, 2 to STEEL. The weights are forces per volume, not
  // masses; the line load goes on B1 and the area load on F1.
  const char *modulus1, *modulus2, *weight1, *weight2, *lineLoad, *areaLoad;
};

// The same model in each: spans of 7.62 m (300 in, 25 ft) keep their
// coordinates whole hundredths in every length unit, as the reader rounds
// them in the file's own unit.
constexpr Written kKilonewtonMetre = {"KN", "M", "3.048", "7.62", "3.81", "0.6096", "0.3048", "0.0254",
                                      "0.0127", "0.1524", "2.5E+07", "2E+08", "24.516625", "76.9822025",
                                      "12.5", "2.4"};
// Each row is the metre row converted by hand: 2.5E+07 kN/m^2 is 2.5E+04 N/mm^2, and 12.5 kN/m
// stays 12.5 as N/mm. Values such as 0.0833333333333 ft are cut off, which the few digits written
// to the stream hide. The last row repeats a metric pair in mixed and small letters, so unit names
// must be matched without regard to case.
constexpr Written kOtherUnits[] = {
    {"N", "MM", "3048", "7620", "3810", "609.6", "304.8", "25.4", "12.7", "152.4", "2.5E+04", "2E+05",
     "2.4516625E-05", "7.69822025E-05", "12.5", "0.0024"},
    {"LB", "IN", "120", "300", "150", "24", "12", "1", "0.5", "6", "3625943.44326", "29007547.5460",
     "0.0903182300002", "0.283599242201", "71.3768394342", "0.348090570553"},
    {"KIP", "FT", "10", "25", "12.5", "2", "1", "0.0833333333333", "0.0416666666667", "0.5",
     "522135.855829", "4177086.84663", "0.156069901440", "0.490059490523", "0.856522073210",
     "0.0501250421596"},
    {"KGF", "CM", "304.8", "762", "381", "60.96", "30.48", "2.54", "1.27", "15.24", "254929.053244",
     "2039432.42596", "0.0025", "0.00785", "12.7464526622", "0.0244731891115"},
    {"TONF", "M", "3.048", "7.62", "3.81", "0.6096", "0.3048", "0.0254", "0.0127", "0.1524",
     "2549290.53244", "20394324.2596", "2.5", "7.85", "1.27464526622", "0.244731891115"},
    {"kN", "mm", "3048", "7620", "3810", "609.6", "304.8", "25.4", "12.7", "152.4", "25", "200",
     "2.4516625E-08", "7.69822025E-08", "0.0125", "0.0000024"},
};

// Writes the whole model in the version 21 layout. Names, connectivities and angles are fixed and
// just the numbers from `w` change, so two rows that state the same lengths and forces must give
// the same building.
std::string NewerModel(const Written& w) {
  const std::string h = w.height, x = w.span, half = w.half, d = w.depth, b = w.width;
  // The leading std::string makes each + that follows a string concatenation; two plain literals
  // or char pointers cannot be added.
  return std::string("$ PROGRAM INFORMATION\n  PROGRAM  \"ETABS\"  VERSION \"21.1.0\"  \n\n") +
         "$ CONTROLS\n  UNITS  \"" + w.force + "\"  \"" + w.length + "\"  \"C\"  \n\n" +
         "$ STORIES - IN SEQUENCE FROM TOP\n"
         "  STORY \"S2\"  HEIGHT " + h + " \n  STORY \"S1\"  HEIGHT " + h + " \n  STORY \"Base\"  ELEV 0 \n\n" +
         "$ MATERIAL PROPERTIES\n"
         "  MATERIAL  \"CONC\"    TYPE \"Concrete\"    WEIGHTPERVOLUME " + w.weight1 + "\n"
         "  MATERIAL  \"CONC\"    SYMTYPE \"Isotropic\"  E " + w.modulus1 + "  U 0.2\n"
         "  MATERIAL  \"STEEL\"    TYPE \"Steel\"    WEIGHTPERVOLUME " + w.weight2 + "\n"
         "  MATERIAL  \"STEEL\"    SYMTYPE \"Isotropic\"  E " + w.modulus2 + "  U 0.3\n\n" +
         "$ FRAME SECTIONS\n"
         "  FRAMESECTION  \"COL\"  MATERIAL \"CONC\"  SHAPE \"Concrete Rectangular\"  D " + d + " B " + b + " \n"
         "  FRAMESECTION  \"BM\"  MATERIAL \"STEEL\"  SHAPE \"Steel I/Wide Flange\"  D " + d + " B " + b +
         " TF " + w.flange + " TW " + w.web + " \n\n" +
         "$ SLAB PROPERTIES\n"
         "  SHELLPROP  \"SLAB\"  PROPTYPE  \"Slab\"  MATERIAL \"CONC\"  SLABTHICKNESS " + w.slab + " \n\n" +
         "$ POINT COORDINATES\n"
         "  POINT \"1\"  0 0 \n  POINT \"2\"  " + x + " 0 \n  POINT \"3\"  " + x + " " + x + " \n"
         "  POINT \"4\"  0 " + x + " \n  POINT \"5\"  " + half + " " + half + " " + d + "\n\n" +
         "$ LINE CONNECTIVITIES\n"
         "  LINE  \"C1\"  COLUMN  \"1\"  \"1\"  1\n  LINE  \"C2\"  COLUMN  \"2\"  \"2\"  1\n"
         "  LINE  \"B1\"  BEAM  \"1\"  \"2\"  0\n  LINE  \"B2\"  BEAM  \"2\"  \"3\"  0\n"
         "  LINE  \"D1\"  BRACE  \"3\"  \"5\"  0\n\n"
         "$ AREA CONNECTIVITIES\n"
         "  AREA \"F1\"  FLOOR  4  \"1\"  \"2\"  \"3\"  \"4\"  0  0  0  0  \n"
         "  AREA \"W1\"  PANEL  4  \"1\"  \"2\"  \"2\"  \"1\"  1  1  0  0  \n\n"
         "$ POINT ASSIGNS\n  POINTASSIGN  \"1\"  \"Base\"  RESTRAINT \"UX UY UZ\"  \n\n"
         "$ LINE ASSIGNS\n"
         "  LINEASSIGN  \"C1\"  \"S1\"  SECTION \"COL\"  \n"
         "  LINEASSIGN  \"C1\"  \"S2\"  SECTION \"COL\"  ANG 90 \n"
         "  LINEASSIGN  \"C2\"  \"S1\"  SECTION \"COL\"  \n"
         "  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"BM\"  \n"
         "  LINEASSIGN  \"B2\"  \"S2\"  SECTION \"BM\"  ANG 30 \n"
         "  LINEASSIGN  \"D1\"  \"S2\"  SECTION \"BM\"  \n\n"
         "$ AREA ASSIGNS\n"
         "  AREAASSIGN  \"F1\"  \"S1\"  SECTION \"SLAB\"  \n"
         "  AREAASSIGN  \"W1\"  \"S1\"  SECTION \"SLAB\"  \n\n"
         "$ FRAME OBJECT LOADS\n"
         "  LINELOAD  \"B1\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"DEAD\"  FVAL " + w.lineLoad + "\n\n" +
         "$ SHELL OBJECT LOADS\n"
         "  AREALOAD  \"F1\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"LIVE\"  FVAL " + w.areaLoad + "\n\n" +
         "$ END OF MODEL FILE\n";
}

// Changes ASCII letters alone. The log names the units in capitals, so the row written as kN and
// mm is expected there as KN and MM.
std::string Capitals(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The metre model is streamed once as the reference, checked at a few known lines, and then each
// other row must give the identical text. Without those checks an error common to all the units
// would pass unseen.
TEST(Units, EachUnitGivesTheStreamOfTheModelInKilonewtonsAndMetres) {
  Session reference;
  ASSERT_EQ(reference.Import(NewerModel(kKilonewtonMetre)), "");
  // Counted before Stream, which appends its own progress lines to the same log.
  const size_t referenceLog = reference.log.lines.size();
  const std::string expected = reference.Stream();
  // Spot checks of the reference: densities from the weights, the brace's
  // lower end 0.6096 below the second story's level.
  EXPECT_NE(expected.find("MP,DENS,1,2.5000E+000"), std::string::npos);
  // Weight over standard gravity: 76.9822025 / 9.80665 is 7.85 t/m^3, and 24.516625 gives the 2.5
  // above.
  EXPECT_NE(expected.find("MP,DENS,2,7.8500E+000"), std::string::npos);
  // Two stories of 3.048 make 6.096, less 0.6096 is 5.4864; the plan position is half the 7.62
  // span.
  EXPECT_NE(expected.find("K,15,3.81000E+000,3.81000E+000,5.48640E+000"), std::string::npos);
  // The steel section: both flange widths, the depth, both flange thicknesses, then the web.
  EXPECT_NE(expected.find("SECDATA,3.048E-001,3.048E-001,6.096E-001,2.540E-002,2.540E-002,1.270E-002,"),
            std::string::npos);
  // The slab thickness, given as 0.1524 in the metre row.
  EXPECT_NE(expected.find("R,2001,0.15240"), std::string::npos);

  for (const Written& w : kOtherUnits) {
    SCOPED_TRACE(std::string(w.force) + "-" + w.length);
    Session s;
    ASSERT_EQ(s.Import(NewerModel(w)), "");
    // A copy, because the Stream call below adds to the session's log and the positions checked
    // here count from the end of the import.
    const Lines log = s.log.lines;
    EXPECT_EQ(s.Stream(), expected);
    // The extra line is the one that reports the conversion; the reference in kN and m has none.
    ASSERT_EQ(log.size(), referenceLog + 1);
    EXPECT_EQ(log[log.size() - 4], "单位换算: " + Capitals(w.force) + ", " + Capitals(w.length) + " -> KN, M");
    EXPECT_EQ(log[log.size() - 5], "导入面单元的荷载");
    // Loads are kept, not written: kN/m and kN/m^2.
    EXPECT_NEAR(s.model().members.at(3).deadLoad, 12.5, 1e-9);
    // F1 is the first area assigned and carries the LIVE load. The tolerance allows for the
    // cut-off digits in the rows and for rounding in the conversion.
    EXPECT_NEAR(s.model().shells.at(0).liveLoad, 2.4, 1e-9);
    // Stories are held from the base upwards, so index 2 is S2 at 2 x 3.048.
    EXPECT_NEAR(s.model().stories.at(2).elevation, 6.096, 1e-12);
  }
}

// Three ways to have nothing to convert: the units named as KN and M, a CONTROLS section with no
// UNITS line, and no such section at all.
TEST(Units, KilonewtonsAndMetresAreNotConverted) {
  for (const char* controls : {"$ CONTROLS\n  UNITS  \"KN\"  \"M\"  \"C\"  \n\n", "$ CONTROLS\n\n", ""}) {
    SCOPED_TRACE(controls);
    Session s;
    std::string model = NewerModel(kKilonewtonMetre);
    // The cut runs from the CONTROLS header up to the STORIES header, so each replacement has to
    // bring its own closing empty line.
    const size_t from = model.find("$ CONTROLS"), to = model.find("$ STORIES");
    model.replace(from, to - from, controls);
    ASSERT_EQ(s.Import(model), "");
    // One line fewer than a converted import: the empty line at index 14 follows the area loads
    // directly, where the conversion would be reported.
    EXPECT_EQ(s.log.lines.size(), 17u);
    EXPECT_EQ(s.log.lines[13], "导入面单元的荷载");
    EXPECT_EQ(s.log.lines[14], "");
    // Compared exactly, unlike the converted models, since no factor may touch the value.
    EXPECT_EQ(s.model().members.at(3).deadLoad, 12.5);
  }
}

// The message quotes the unit as written, then gives the line number and the line without its
// outer blanks. A UNITS line with no words fails too, as a unit with an empty name, and does not
// fall back to kN and m.
TEST(Units, AnUnknownUnitStopsTheImport) {
  const struct {
    const char* units;
    const char* error;
  } cases[] = {
      {"\"FURLONG\"  \"M\"", "'FURLONG' is not a known unit\n第 2 行: UNITS  \"FURLONG\"  \"M\""},
      {"\"KN\"  \"CUBIT\"", "'CUBIT' is not a known unit\n第 2 行: UNITS  \"KN\"  \"CUBIT\""},
      {"", "'' is not a known unit\n第 2 行: UNITS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units);
    Session s;
    EXPECT_EQ(s.Import(std::string("$ CONTROLS\n  UNITS  ") + c.units + "\n\n" + WithStories("  STORY BASE  ELEV 0\n")),
              c.error);
    // The log holds just the opening line, so the import stops before it reports any further step.
    EXPECT_EQ(s.log.lines, Lines{"导入ETABS模型"});
  }
}

// The version 9 layout goes through the same conversion: its M is a mass
// per volume in the file's units (lb s^2 / in^4 here).
TEST(Units, Version9LayoutInPoundsAndInches) {
  Session s;
  ASSERT_EQ(s.Import("$ PROGRAM INFORMATION\n  PROGRAM  \"ETABS\"  VERSION \"9.7.4\"\n\n"
                     "$ CONTROLS\n  UNITS  \"LB\"  \"IN\"\n\n"
                     "$ STORIES - IN SEQUENCE FROM TOP\n"
                     "  STORY \"STORY1\"  HEIGHT 144\n"
                     "  STORY \"BASE\"  ELEV -12\n\n"
                     "$ MATERIAL PROPERTIES\n"
                     "  MATERIAL  \"STEEL\"  M 7.34544492961E-04  W 0.2836  TYPE \"ISOTROPIC\"  "
                     "E 29007547.546  U 0.3  A 6.5E-06\n\n"
                     "$ FRAME SECTIONS\n"
                     "  FRAMESECTION  \"TUBE\"  MATERIAL \"STEEL\"  SHAPE \"Box/Tube\"  D 12  B 8  TF 0.5  TW 0.375\n\n"
                     "$ WALL/SLAB/DECK PROPERTIES\n"
                     "  SHELLPROP  \"SLAB\"  MATERIAL \"STEEL\"  PROPTYPE \"SLAB\"  TYPE \"SHELL\"  TM 8  TB 8\n\n"
                     "$ POINT COORDINATES\n  POINT \"1\"  0 0\n  POINT \"2\"  300 0\n\n"
                     "$ LINE CONNECTIVITIES\n  LINE  \"C1\"  COLUMN  \"2\"  \"2\"  1\n\n"
                     "$ LINE ASSIGNS\n  LINEASSIGN  \"C1\"  \"STORY1\"  SECTION \"TUBE\"  ANG  90\n\n"),
            "");
  // The text above has no end line, which gives the closing warning, yet the import completes and
  // the building can be streamed.
  EXPECT_EQ(Lines(s.log.lines.end() - 5, s.log.lines.end()),
            (Lines{"单位换算: LB, IN -> KN, M", "", "================================================", "导入模型完成",
                   "警告: 文件不完整: 没有 \"$ END OF MODEL FILE\" 一行, 可能缺少后面的内容"}));
  const std::string stream = s.Stream();
  // Inches times 0.0254: the 8 in slab is 0.2032, the tube walls of 0.375 and 0.5 in are 0.009525
  // and 0.0127, and the column runs from -12 in (-0.3048) to -12 + 144 = 132 in (3.3528).
  for (const char* line : {"R,2001,0.20320", "MP,EX,1,2.0000E+008", "MP,DENS,1,7.8500E+000",
                           "SECDATA,2.032E-001,3.048E-001,9.525E-003,9.525E-003,1.270E-002,1.270E-002,",
                           "K,2,7.62000E+000,0.00000E+000,-3.04800E-001",
                           "K,4,7.62000E+000,0.00000E+000,3.35280E+000",
                           // The orientation point lies 1 m off the axis, as in a file in metres.
                           "K,300001,7.62000E+000,1.00000E+000,3.35280E+000"}) {
    EXPECT_NE(stream.find(line), std::string::npos) << line;
  }
  // Index 0 is the base, whose level of -12 in must be converted as the story heights are.
  EXPECT_EQ(s.model().stories.at(0).elevation, -0.3048);
}

}  // namespace
}  // namespace corvane::testing
