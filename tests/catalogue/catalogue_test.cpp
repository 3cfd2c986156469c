// The steel-section catalogue: designations with their dimensions and
// properties, the names it does not know, and the table checked as a whole.
//
// Expected figures are in metres, written as the exact decimal product of the
// published figure and 0.0254 (inches) or 0.001 (millimetres); the table holds
// the nearest double to the same decimal, so the two must be equal.
#include <gtest/gtest.h>

#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/catalogue.h"
#include "catalogue/table.h"

namespace corvane::catalogue {
namespace {

struct Dimensions {
  Profile profile;
  double depth, width, web, flange;
};

void ExpectShape(std::string_view name, Dimensions expected) {
  SCOPED_TRACE(std::string(name));
  const std::optional<Shape> shape = FindShape(name);
  ASSERT_TRUE(shape.has_value());
  EXPECT_EQ(shape->profile, expected.profile);
  EXPECT_EQ(shape->depth, expected.depth);
  EXPECT_EQ(shape->width, expected.width);
  EXPECT_EQ(shape->web, expected.web);
  EXPECT_EQ(shape->flange, expected.flange);
}

TEST(FindShape, Dimensions) {
  using enum Profile;
  ExpectShape("W14X99", {I, 0.36068, 0.37084, 0.012319, 0.019812});  // 14.2, 14.6, 0.485, 0.780 in
  ExpectShape("C15X50", {Channel, 0.381, 0.094488, 0.0181864, 0.01651});
  ExpectShape("WT7X45", {Tee, 0.178054, 0.3683, 0.011176, 0.018034});
  ExpectShape("L4X4X1/2", {Angle, 0.1016, 0.1016, 0.0127, 0.0127});
  ExpectShape("L8X6X1", {Angle, 0.2032, 0.1524, 0.0254, 0.0254});  // upright on the longer leg
  ExpectShape("2L4X4X1/2", {DoubleAngle, 0.1016, 0.1016, 0.0127, 0.0127});
  ExpectShape("2L8X6X1/2SLBB", {DoubleAngle, 0.1524, 0.2032, 0.0127, 0.0127});  // short legs upright
  ExpectShape("HSS8X8X1/2", {Box, 0.2032, 0.2032, 0.011811, 0.011811});  // design wall 0.465 in
  ExpectShape("HSS28.000X1.000", {Pipe, 0.7112, 0.7112, 0.023622, 0.023622});
  ExpectShape("Pipe6STD", {Pipe, 0.168275, 0.168275, 0.0066294, 0.0066294});
  ExpectShape("Pipe20STD", {Pipe, 0.508, 0.508, 0.0088646, 0.0088646});  // not the metric name of Pipe3/4STD
  ExpectShape("IPE300", {I, 0.3, 0.15, 0.0071, 0.0107});
  ExpectShape("HEB200", {I, 0.2, 0.2, 0.009, 0.015});
  ExpectShape("HEAA200", {I, 0.186, 0.2, 0.0055, 0.008});
  ExpectShape("UPE200", {Channel, 0.2, 0.08, 0.006, 0.011});
  ExpectShape("UB457x191x67", {I, 0.4534, 0.1899, 0.0085, 0.0127});
  ExpectShape("CHS219.1x8", {Pipe, 0.2191, 0.2191, 0.008, 0.008});
  ExpectShape("RHS200x100x8", {Box, 0.2, 0.1, 0.008, 0.008});
  ExpectShape("H400X200X8X13", {I, 0.4, 0.2, 0.008, 0.013});
  ExpectShape("HN400X200X8X13", {I, 0.4, 0.2, 0.008, 0.013});
  ExpectShape("H 588 × 300 × 12 × 20", {I, 0.588, 0.3, 0.012, 0.02});
  ExpectShape("B300X200X10", {Box, 0.3, 0.2, 0.01, 0.01});
  ExpectShape("P219X8", {Pipe, 0.219, 0.219, 0.008, 0.008});
  ExpectShape("D219.1*8", {Pipe, 0.2191, 0.2191, 0.008, 0.008});
}

void ExpectSameShape(std::string_view name, std::string_view as) {
  SCOPED_TRACE(std::string(name) + " as " + std::string(as));
  const std::optional<Shape> shape = FindShape(name), expected = FindShape(as);
  ASSERT_TRUE(shape.has_value());
  ASSERT_TRUE(expected.has_value());
  EXPECT_EQ(shape->profile, expected->profile);
  EXPECT_EQ(shape->depth, expected->depth);
  EXPECT_EQ(shape->width, expected->width);
  EXPECT_EQ(shape->web, expected->web);
  EXPECT_EQ(shape->flange, expected->flange);
  EXPECT_EQ(shape->properties.has_value(), expected->properties.has_value());
}

TEST(FindShape, OtherSpellings) {
  ExpectSameShape("w14x99", "W14X99");
  ExpectSameShape("W360X147", "W14X99");
  ExpectSameShape(" W14 x 99 ", "W14X99");
  ExpectSameShape("W14*99", "W14X99");
  ExpectSameShape("W14\xC3\x97" "99", "W14X99");  // UTF-8 multiplication sign
  ExpectSameShape("W14\xD7" "99", "W14X99");      // Latin-1 multiplication sign
  ExpectSameShape("HSS28X1", "HSS28.000X1.000");
  ExpectSameShape("HSS711.2X25.4", "HSS28.000X1.000");
  ExpectSameShape("pipe150std", "Pipe6STD");
  ExpectSameShape("L102X102X12.7", "L4X4X1/2");
  ExpectSameShape("2L102X102X12.7", "2L4X4X1/2");
  ExpectSameShape("HE200B", "HEB200");
  ExpectSameShape("HE 200 A", "HEA200");
  ExpectSameShape("HE200AA", "HEAA200");
  ExpectSameShape("IPN200", "INP200");
  ExpectSameShape("UB457X191X67", "UB457x191x67");
  ExpectSameShape("CHS219.10X8.0", "CHS219.1x8");
  ExpectSameShape("h400x200x8x13", "H400X200X8X13");
  ExpectSameShape("H400.0*200*8*13", "H400X200X8X13");
  ExpectSameShape("W6X8.5", "W6X8.50");
  ExpectSameShape("HSS7X.500", "HSS7.000X0.500");  // as older AISC tables write round HSS
  ExpectSameShape("PIPE8SCH40", "Pipe8STD");
  ExpectSameShape("PIPE8SCH80", "Pipe8XS");
  ExpectSameShape("Pipe10SCH40", "Pipe10STD");
  ExpectSameShape("Pipe1-1/2SCH80", "Pipe1-1/2XS");
}

void ExpectProperties(std::string_view name, std::optional<Properties> expected) {
  SCOPED_TRACE(std::string(name));
  const std::optional<Shape> shape = FindShape(name);
  ASSERT_TRUE(shape.has_value());
  ASSERT_EQ(shape->properties.has_value(), expected.has_value());
  if (!expected) return;
  EXPECT_EQ(shape->properties->area, expected->area);
  EXPECT_EQ(shape->properties->i33, expected->i33);
  EXPECT_EQ(shape->properties->i22, expected->i22);
  EXPECT_EQ(shape->properties->torsion, expected->torsion);
}

TEST(FindShape, Properties) {
  // 29.1 in2, 1110, 402, 5.37 in4
  ExpectProperties("W14X99", Properties{0.018774156, 0.000462016882416, 0.0001673250330912, 2.235162755472e-6});
  ExpectProperties("HSS8X8X1/2", Properties{0.00870966, 5.20289282e-5, 5.20289282e-5, 8.49112108224e-5});
  ExpectProperties("L8X6X1", Properties{0.008451596, 3.367312233104e-5, 1.614977931328e-5, 1.806444387104e-6});
  // J twice the single angle's 0.322 in4
  ExpectProperties("2L4X4X1/2", Properties{0.0048387, 4.5785456816e-6, 8.90735250784e-6, 2.680530380864e-7});
  ExpectProperties("IPE300", std::nullopt);
  ExpectProperties("H400X200X8X13", std::nullopt);
}

TEST(FindShape, NotFound) {
  for (std::string_view name : {
           "", " ", "General", "BRB-12", "CoreBRB_1", "Steel I/Wide Flange", "W14X", "W14X99X",
           "W14X98", "HSS8X8X1/3", "Pipe20", "Pipe12SCH40", "Pipe10SCH80", "IPE301", "HEC200", "HE200",
           "HN400X200",            // a series name without its dimensions
           "H400X", "H400X200X8", "H400X200X8X13X5", "HX400X200X8X13", "H400XX200X8X13",
           "H0X0X0X0", "H400X200X0X13", "H1e999X200X8X13", "H400E0X200X8X13", "H-400X200X8X13",
           "H+400X200X8X13", "H400X200X8X13.5.5", "H.X.X.X.", "H400X200X8X13mm",
           "H20000X200X8X13",      // 20 m deep
           "H400X200X0.01X13",     // thinner than 0.1 mm
           "H400X200X250X13",      // web wider than the flange
           "H400X200X8X200",       // flanges deeper than the section
           "B300X200", "B300X200X100", "B300X200X150", "P219", "P219X110", "P219X8X2", "PIPE219X8",
           "D", "P", "B", "H"}) {
    EXPECT_FALSE(FindShape(name).has_value()) << name;
  }
  EXPECT_FALSE(FindShape("H" + std::string(400, '9') + "X200X8X13").has_value());
  EXPECT_FALSE(FindShape(std::string("W14X99\0", 7)).has_value());
}

TEST(NormaliseDesignation, Keys) {
  for (const auto& [name, key] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {"w14x99", "W14X99"},
           {" cHS 219.10 x 8.0 ", "CHS219.1X8"},
           {"HSS28.000X1.000", "HSS28X1"},
           {"Pipe1-1/2STD", "PIPE1-1/2STD"},
           {"W100X100", "W100X100"},  // zeros before a point, or without one, stay
           {"10.", "10"},
           {".50", "0.5"},
           {"HSS7X.500", "HSS7X0.5"},
           {".", "."},
           {"1.2.0", "1.2.0"},        // two points: not a number
           {"a\tb*c", "ABXC"},
           {"W14\xC3\x97" "99", "W14X99"},
           {"W14\xD7" "99", "W14X99"},
           {"W14\xC3 \x97" "99", "W14X99"},
           {"\xC3", "\xC3"},
           {"", ""}}) {
    EXPECT_EQ(NormaliseDesignation(name), key) << name;
  }
}

TEST(Catalogue, Size) {
  EXPECT_EQ(CatalogueShapeCount(), 3089u);  // 2299 AISC, 790 European
  EXPECT_EQ(CatalogueKeys().size(), 5523u);
}

TEST(Catalogue, EveryKeyIsItsOwnKeyAndFindsItsShape) {
  for (std::string_view key : CatalogueKeys()) {
    EXPECT_EQ(NormaliseDesignation(key), key);
    EXPECT_TRUE(FindShape(key).has_value()) << key;
  }
}

// Area and I33 of the plates that a shape's dimensions describe, leaving out
// fillets, sloped flanges and rounded corners.
std::pair<double, double> PlateAreaAndI33(const Shape& s) {
  const double d = s.depth, b = s.width, tw = s.web, tf = s.flange;
  switch (s.profile) {
    case Profile::Pipe: {
      const double inner = d - 2 * tw;
      return {std::numbers::pi / 4 * (d * d - inner * inner),
              std::numbers::pi / 64 * (d * d * d * d - inner * inner * inner * inner)};
    }
    case Profile::Box: {
      const double h = d - 2 * tf, w = b - 2 * tw;
      return {b * d - w * h, (b * d * d * d - w * h * h * h) / 12};
    }
    case Profile::I:
    case Profile::Channel: {
      const double h = d - 2 * tf;
      return {2 * b * tf + h * tw, (b * d * d * d - (b - tw) * h * h * h) / 12};
    }
    default: {
      // Two plates: the flange on top of the stem, or the other leg at the
      // foot of the upright one.
      struct Plate { double width, height, centre; };
      const bool tee = s.profile == Profile::Tee;
      const Plate plates[2] = {tee ? Plate{b, tf, d - tf / 2} : Plate{tw, d, d / 2},
                               tee ? Plate{tw, d - tf, (d - tf) / 2} : Plate{b - tw, tw, tw / 2}};
      double area = 0, moment = 0, i33 = 0;
      for (const Plate& p : plates) {
        area += p.width * p.height;
        moment += p.width * p.height * p.centre;
      }
      const double centre = moment / area;
      for (const Plate& p : plates) {
        const double offset = p.centre - centre;
        i33 += p.width * p.height * (p.height * p.height / 12 + offset * offset);
      }
      const double pieces = s.profile == Profile::DoubleAngle ? 2 : 1;
      return {pieces * area, pieces * i33};
    }
  }
}

TEST(Catalogue, EveryShapeFitsItsOutlineAndItsProperties) {
  for (std::string_view key : CatalogueKeys()) {
    SCOPED_TRACE(std::string(key));
    const Shape s = FindShape(key).value();
    const bool hollow = s.profile == Profile::Box || s.profile == Profile::Pipe;
    EXPECT_GT(s.web, 0);
    EXPECT_LT(2 * s.flange, s.depth);
    EXPECT_LT(hollow ? 2 * s.web : s.web, s.width);
    if (!s.properties) continue;
    // A column mix-up or a wrong unit is off by far more than the parts
    // that the plates leave out.
    const auto [area, i33] = PlateAreaAndI33(s);
    const double slack = s.profile == Profile::I || s.profile == Profile::Box ? 1.3 : 1.15;
    EXPECT_NEAR(area / s.properties->area, 1, 0.15);
    EXPECT_LT(i33 / s.properties->i33, slack);
    EXPECT_GT(i33 / s.properties->i33, 1 / slack);
    EXPECT_GT(s.properties->i22, 0);
    EXPECT_GT(s.properties->torsion, 0);
  }
}

}  // namespace
}  // namespace corvane::catalogue
