// The pieces of the current-element stream on their own: names escaped to
// ASCII, section labels, and the local axes of a member.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/local_axes.h"
#include "writer/current/names.h"

namespace corvane::current {
namespace {

using analysis::MemberAxes;
using analysis::Vector3;

TEST(CurrentNames, AsciiTextEscapesWhatAnyReleaseCouldMisread) {
  struct Case {
    std::string_view in;
    size_t limit;
    std::string_view out;
  };
  const Case cases[] = {
      {"C600X600", 120, "C600X600"},
      {"B 300-x_y.z", 120, "B 300-x_y.z"},
      {"a$b!c,d%e'f\"g\\h", 120, "a_b_c_d_e_f_g_h"},
      {"tab\there\x7f", 120, "tab_here_"},
      {"\xe6\xa2\x81", 120, "\\u6881"},                        // 梁
      {"\xc3\xa9t\xc3\xa9", 120, "\\u00e9t\\u00e9"},           // été
      {"\xf0\x9f\x98\x80", 120, "\\U0001f600"},                // beyond the first plane
      {"\xa0" "B", 120, "\\xa0B"},                             // Latin-1, not UTF-8
      {"\xc0\xaf", 120, "\\xc0\\xaf"},                         // overlong '/'
      {"\xed\xa0\x80", 120, "\\xed\\xa0\\x80"},                // a surrogate
      {"\xe6\xa2", 120, "\\xe6\\xa2"},                         // cut short
      {"\xf4\x90\x80\x80", 120, "\\xf4\\x90\\x80\\x80"},       // above U+10FFFF
      {"abcdefghij", 10, "abcdefghij"},                        // fits exactly
      {"abcdefghijk", 10, "abcdefg..."},
      {"ab\xe6\xa2\x81\xe6\xa2\x81", 12, "ab\\u6881..."},      // an escape is never split
      {"", 120, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.in));
    EXPECT_EQ(AsciiText(c.in, c.limit), c.out);
  }
}

TEST(CurrentNames, LogTextKeepsUtf8AndEscapesOtherBytes) {
  EXPECT_EQ(LogText("\xe6\xa2\x81 B1"), "\xe6\xa2\x81 B1");
  EXPECT_EQ(LogText("a$b,c"), "a$b,c");
  EXPECT_EQ(LogText("Viga\xa0" "30\xd7" "50"), "Viga\\xa030\\xd750");
  EXPECT_EQ(LogText("line\nbreak"), "line_break");
  EXPECT_EQ(LogText(std::string(80, 'x'), 60), std::string(57, 'x') + "...");
}

TEST(CurrentNames, SectionLabelsAreShortLettersAndDigits) {
  EXPECT_EQ(SectionLabel(1), "S1");
  EXPECT_EQ(SectionLabel(12), "S12");
  EXPECT_EQ(SectionLabel(9999999), "S9999999");
  EXPECT_EQ(SectionLabel(10000000), "");
  EXPECT_EQ(SectionLabel(0), "");
}

// Local axes by direction and angle: each expected vector worked out by
// hand from the rules in local_axes.h.
TEST(CurrentAxes, FollowTheDirectionNotTheEndTheMemberStartsFrom) {
  struct Case {
    const char* what;
    Point3 i, j;
    double angle;
    Vector3 axis1, axis2, axis3;
  };
  const double r = std::sqrt(0.5), c = std::sqrt(3.0) / 2;
  const Case cases[] = {
      {"column up", {0, 0, 0}, {0, 0, 3}, 0, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {"column down", {0, 0, 3}, {0, 0, 0}, 0, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {"column at 90", {0, 0, 3}, {0, 0, 0}, 90, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
      {"column at 180", {0, 0, 0}, {0, 0, 3}, 180, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
      {"column at -90", {0, 0, 0}, {0, 0, 3}, -90, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
      {"column at 450", {0, 0, 0}, {0, 0, 3}, 450, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
      {"column at 30", {0, 0, 0}, {0, 0, 3}, 30, {0, 0, 1}, {c, 0.5, 0}, {-0.5, c, 0}},
      {"beam toward +X", {0, 0, 3}, {6, 0, 3}, 0, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {"beam toward -X", {6, 0, 3}, {0, 0, 3}, 0, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {"beam toward -Y", {0, 5, 3}, {0, 0, 3}, 0, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {"beam at 90", {0, 0, 3}, {6, 0, 3}, 90, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
      {"beam skewed back", {6, 6, 3}, {0, 0, 3}, 0, {r, r, 0}, {0, 0, 1}, {r, -r, 0}},
      {"beam toward +X-Y", {0, 6, 3}, {6, 0, 3}, 0, {r, -r, 0}, {0, 0, 1}, {-r, -r, 0}},
      {"brace down", {4, 0, 3}, {0, 0, 0}, 0, {0.8, 0, 0.6}, {-0.6, 0, 0.8}, {0, -1, 0}},
      {"brace up toward -X", {4, 0, 0}, {0, 0, 3}, 0, {-0.8, 0, 0.6}, {0.6, 0, 0.8}, {0, 1, 0}},
      // Nearly vertical (sine 0.0005 < 0.001): a column, local 2 square
      // to it, nearest +X.
      {"leaning column", {0, 0, 0}, {0.001, 0, 2}, 0, {0.0005, 0, 0.99999987}, {0.99999987, 0, -0.0005}, {0, 1, 0}},
      // Slope sine 0.0005 < 0.001: horizontal, toward +X although it falls.
      {"sagging beam", {6, 0, 0}, {0, 0, 0.003}, 0, {0.99999987, 0, -0.0005}, {0.0005, 0, 0.99999987}, {0, -1, 0}},
      // X cosine 0.0005 < 0.001: no X projection, toward +Y.
      {"beam nearly along Y", {0.003, 6, 0}, {0, 0, 0}, 0, {0.0005, 0.99999987, 0}, {0, 0, 1}, {0.99999987, -0.0005, 0}},
  };
  const auto expectNear = [](const Vector3& a, const Vector3& b, const char* which) {
    EXPECT_NEAR(a.x, b.x, 1e-7) << which;
    EXPECT_NEAR(a.y, b.y, 1e-7) << which;
    EXPECT_NEAR(a.z, b.z, 1e-7) << which;
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const auto axes = MemberAxes(k.i, k.j, k.angle);
    ASSERT_TRUE(axes.has_value());
    expectNear(axes->axis1, k.axis1, "local 1");
    expectNear(axes->axis2, k.axis2, "local 2");
    expectNear(axes->axis3, k.axis3, "local 3");
  }
}

TEST(CurrentAxes, QuarterTurnsGiveExactZeros) {
  const auto axes = MemberAxes({0, 0, 0}, {0, 0, 3}, 90);
  ASSERT_TRUE(axes.has_value());
  EXPECT_EQ(axes->axis2.x, 0.0);
  EXPECT_FALSE(std::signbit(axes->axis2.x));
  EXPECT_EQ(axes->axis2.y, 1.0);
  EXPECT_EQ(axes->axis3.x, -1.0);
  EXPECT_EQ(axes->axis3.y, 0.0);
}

TEST(CurrentAxes, NoAxesWithoutADirection) {
  EXPECT_FALSE(MemberAxes({1, 2, 3}, {1, 2, 3}, 0).has_value());
  EXPECT_FALSE(MemberAxes({-1e308, 0, 0}, {1e308, 0, 0}, 0).has_value());
  EXPECT_FALSE(MemberAxes({0, 0, 0}, {5e-324, 0, 0}, 0).has_value());
  EXPECT_FALSE(MemberAxes({0, 0, 0}, {1, 0, 0}, HUGE_VAL).has_value());
  EXPECT_TRUE(MemberAxes({0, 0, 0}, {1e-300, 0, 0}, 1e300).has_value());
}

}  // namespace
}  // namespace corvane::current
