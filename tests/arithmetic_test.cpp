// The platform-independent sine, cosine and arc cosine, against values worked
// out to 25 digits elsewhere (rounded to extended by the compiler). A result
// may be that value or one of its two extended neighbours.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "text/arithmetic.h"

namespace corvane {
namespace {

constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();

::testing::AssertionResult WithinOneStep(Extended got, Extended want) {
  if (got == want || got == std::nextafter(want, kInfinity) || got == std::nextafter(want, -kInfinity)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got " << static_cast<double>(got) << " (diff "
                                       << static_cast<double>(got - want) << "), want "
                                       << static_cast<double>(want);
}

struct TrigCase {
  Extended x, sin, cos;
};

TEST(Arithmetic, SinAndCosAreWithinOneStep) {
  const TrigCase cases[] = {
      // pi and pi/2 as Doubles: the small results need pi/2 to far more bits
      // than the argument has.
      {0x1.921fb54442d18p+1L, 1.224646799147353177226066e-16L, -1.000000000000000000000000e+00L},
      {0x1.921fb54442d18p+0L, 1.000000000000000000000000e+00L, 6.123233995736765886130330e-17L},
      {0x1.921fb54442d1846ap+1L, -5.016557612668332023557327e-20L, -1.000000000000000000000000e+00L},
      {4.7123889803846896740L, -1.000000000000000000000000e+00L, -1.836970198721029765839099e-16L},
      {6.283186L, 6.928204135228063190541812e-07L, 9.999999999997599999373030e-01L},
      {0.5L, 4.794255386042030002732879e-01L, 8.775825618903727161162816e-01L},
      {-2.5L, -5.984721441039564940518547e-01L, -8.011436155469337148335028e-01L},
      {100L, -5.063656411097587936565576e-01L, 8.623188722876839341019385e-01L},
      {-1000.25L, -9.403086681560691861580574e-01L, 3.403228005740422894702674e-01L},
      {1e-10L, 1.000000000000000000016711e-10L, 9.999999999999999999950000e-01L},
      {0, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(WithinOneStep(Sin(c.x), c.sin)) << "Sin(" << static_cast<double>(c.x) << ")";
    EXPECT_TRUE(WithinOneStep(Cos(c.x), c.cos)) << "Cos(" << static_cast<double>(c.x) << ")";
    EXPECT_EQ(Sin(-c.x), -Sin(c.x));
    EXPECT_EQ(Cos(-c.x), Cos(c.x));
  }
}

TEST(Arithmetic, ArcCosIsWithinOneStep) {
  const struct {
    Extended x, acos;
  } cases[] = {
      {-1, 3.141592653589793238462643e+00L},    {-0.99999L, 3.137120513908005305425302e+00L},
      {-0.7L, 2.346193823405649682956493e+00L}, {-0.5L, 2.094395102393195492308429e+00L},
      {-0.1L, 1.670963747956456415578207e+00L}, {0, 1.570796326794896619231322e+00L},
      {1e-5L, 1.570786326794896452564655e+00L}, {0.3L, 1.266103672779499111247953e+00L},
      {0.5L, 1.047197551196597746154214e+00L},  {0.6L, 9.272952180016122324014074e-01L},
      {0.999999999L, 4.472135955407464812648889e-05L},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(WithinOneStep(ArcCos(c.x), c.acos)) << "ArcCos(" << static_cast<double>(c.x) << ")";
  }
  EXPECT_EQ(ArcCos(1), 0);
  EXPECT_EQ(static_cast<double>(ArcCos(-1)), 3.141592653589793);
}

TEST(Arithmetic, OutsideTheDomainIsNotANumber) {
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  for (Extended x : {kInfinity, -kInfinity, nan, 0x1p63L}) {
    EXPECT_TRUE(std::isnan(Sin(x)));
    EXPECT_TRUE(std::isnan(Cos(x)));
  }
  for (Extended x : {std::nextafter(1.0L, 2.0L), -1.5L, nan}) EXPECT_TRUE(std::isnan(ArcCos(x)));
}

TEST(Arithmetic, ExtendedPrecisionAfterPreparing) {
#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
  // A runtime that starts with a 53-bit significand, as some on Windows do.
  const unsigned short double_significand = 0x027F;
  __asm__ volatile("fldcw %0" : : "m"(double_significand));
  EXPECT_FALSE(ExtendedPrecisionActive());
#endif
  PrepareArithmetic();
  EXPECT_TRUE(ExtendedPrecisionActive());
}

}  // namespace
}  // namespace corvane
