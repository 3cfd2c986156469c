#include "text/arithmetic.h"

#include <array>
#include <cmath>
#include <limits>

namespace corvane {
namespace {

constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();

// pi/2 in four pieces. The first three have at most 32 significant bits, so
// k times each of them is exact for |k| < 2^30; together they carry about
// 190 bits of pi/2.
constexpr Extended kPiO2Part1 = 0x1.921FB544p0L;
constexpr Extended kPiO2Part2 = 0x42D18469p-64L;
constexpr Extended kPiO2Part3 = 0x898CC517p-96L;
constexpr Extended kPiO2Part4 = 0x1B839A252049C11p-160L;

// pi/2 as the nearest extended value and the rest.
constexpr Extended kPiO2High = 1.57079632679489661923132169163975144209858469968755L;
constexpr Extended kPiO2Low = (((kPiO2Part1 - kPiO2High) + kPiO2Part2) + kPiO2Part3) + kPiO2Part4;

constexpr Extended kTwoOverPi = 0.636619772367581343075535053490057448137838582961825795L;
constexpr Extended kPiOver4 = 0.785398163267948966192313216916397514420985846996875529L;

// Largest argument that reduces without a wrapped quadrant count.
constexpr Extended kLargestArgument = 0x1p62L;

struct Pair {
  Extended high;
  Extended low;
};

// a + b as an exact pair (any magnitudes).
Pair TwoSum(Extended a, Extended b) {
  const Extended s = a + b;
  const Extended bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// Splits into two halves of at most 32 bits each.
Pair Split(Extended a) {
  constexpr Extended kSplitter = 0x1p32L + 1;
  const Extended c = kSplitter * a;
  const Extended high = c - (c - a);
  return {high, a - high};
}

// a * b as an exact pair.
Pair TwoProduct(Extended a, Extended b) {
  const Extended p = a * b;
  const Pair x = Split(a), y = Split(b);
  return {p, ((x.high * y.high - p) + x.high * y.low + x.low * y.high) + x.low * y.low};
}

// Taylor coefficients, rounded once each by the compiler.
constexpr std::array<Extended, 11> kSinCoefficients = [] {
  std::array<Extended, 11> c{};
  Extended factorial = 1;  // (2k + 1)!
  for (int k = 1; k <= 11; ++k) {
    factorial *= static_cast<Extended>(2 * k) * static_cast<Extended>(2 * k + 1);
    c[static_cast<size_t>(k - 1)] = (k % 2 ? -1 : 1) / factorial;
  }
  return c;
}();  // -1/3!, 1/5!, ..., -1/23!

constexpr std::array<Extended, 11> kCosCoefficients = [] {
  std::array<Extended, 11> c{};
  Extended factorial = 2;  // (2k)!
  for (int k = 2; k <= 12; ++k) {
    factorial *= static_cast<Extended>(2 * k - 1) * static_cast<Extended>(2 * k);
    c[static_cast<size_t>(k - 2)] = (k % 2 ? -1 : 1) / factorial;
  }
  return c;
}();  // 1/4!, -1/6!, ..., 1/24!

// asin(x) = x + x * z * (c1 + c2 z + ...), z = x^2, c_n = (2n)! / (4^n n!^2 (2n + 1)).
constexpr std::array<Extended, 32> kAsinCoefficients = [] {
  std::array<Extended, 32> c{};
  Extended central = 1;  // (2n)! / (4^n n!^2)
  for (int n = 1; n <= 32; ++n) {
    central = central * static_cast<Extended>(2 * n - 1) / static_cast<Extended>(2 * n);
    c[static_cast<size_t>(n - 1)] = central / static_cast<Extended>(2 * n + 1);
  }
  return c;
}();

template <size_t N>
Extended Polynomial(const std::array<Extended, N>& c, Extended z) {
  Extended sum = c[N - 1];
  for (size_t i = N - 1; i-- > 0;) sum = c[i] + z * sum;
  return sum;
}

// sin(h + l) for |h| <= about pi/4 and |l| <= ulp(h).
Extended SinKernel(Extended h, Extended l) {
  const Extended z = h * h;
  const Extended tail = h * z * Polynomial(kSinCoefficients, z);
  return h + (tail + l * (1 - 0.5L * z));
}

// cos(h + l) for |h| <= about pi/4 and |l| <= ulp(h).
Extended CosKernel(Extended h, Extended l) {
  const Pair square = TwoProduct(h, h);
  const Extended half = 0.5L * square.high;
  const Extended w = 1 - half;
  const Extended lost = (1 - w) - half;
  const Extended z = square.high;
  const Extended tail = z * z * Polynomial(kCosCoefficients, z) - h * l;
  return w + ((lost - 0.5L * square.low) + tail);
}

struct Reduced {
  Extended high;
  Extended low;
  int quadrant;  // x = (high + low) + quadrant * pi/2, modulo 2 pi
};

Reduced Reduce(Extended x) {
  if (x <= kPiOver4 && x >= -kPiOver4) return {x, 0, 0};
  const Extended y = x * kTwoOverPi;
  const long long k = static_cast<long long>(y + (y >= 0 ? 0.5L : -0.5L));
  const Extended fk = static_cast<Extended>(k);
  const Extended t = x - fk * kPiO2Part1;  // exact for |k| < 2^30
  const Pair first = TwoSum(t, -(fk * kPiO2Part2));
  const Pair second = TwoSum(first.high, -(fk * kPiO2Part3));
  const Extended low = (first.low + second.low) - fk * kPiO2Part4;
  const Pair r = TwoSum(second.high, low);
  return {r.high, r.low, static_cast<int>(k & 3)};
}

bool Reducible(Extended x) { return x <= kLargestArgument && x >= -kLargestArgument; }

// sqrt(t) as a pair, t >= 0.
Pair SqrtPair(Extended t) {
  const Extended s = std::sqrt(t);
  if (s == 0) return {0, 0};
  const Pair square = TwoProduct(s, s);
  return {s, ((t - square.high) - square.low) / (2 * s)};
}

}  // namespace

void PrepareArithmetic() {
#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
  // Precision control 11 (64 bits), rounding control 00 (nearest), the six
  // fault masks set.
  const unsigned short control = 0x037F;
  __asm__ volatile("fldcw %0" : : "m"(control));
#endif
}

bool ExtendedPrecisionActive() {
  volatile Extended one = 1;
  volatile Extended step = 0x1p-63L;
  const Extended sum = one + step;
  return sum != one;
}

Extended Sin(Extended x) {
  if (!Reducible(x)) return kNaN;  // also NaN and infinities
  const Reduced r = Reduce(x);
  switch (r.quadrant) {
    case 0: return SinKernel(r.high, r.low);
    case 1: return CosKernel(r.high, r.low);
    case 2: return -SinKernel(r.high, r.low);
    default: return -CosKernel(r.high, r.low);
  }
}

Extended Cos(Extended x) {
  if (!Reducible(x)) return kNaN;
  const Reduced r = Reduce(x);
  switch (r.quadrant) {
    case 0: return CosKernel(r.high, r.low);
    case 1: return -SinKernel(r.high, r.low);
    case 2: return -CosKernel(r.high, r.low);
    default: return SinKernel(r.high, r.low);
  }
}

Extended ArcCos(Extended x) {
  if (!(x >= -1 && x <= 1)) return kNaN;
  if (x <= 0.5L && x >= -0.5L) {
    // pi/2 - asin(x)
    const Extended z = x * x;
    const Extended tail = x * z * Polynomial(kAsinCoefficients, z);
    return kPiO2High - (x - (kPiO2Low - tail));
  }
  // acos(x) = 2 asin(sqrt((1 - x) / 2)) and acos(-x) = pi - acos(x); the
  // halved differences are exact.
  const Extended t = (x > 0 ? 1 - x : 1 + x) * 0.5L;
  const Pair s = SqrtPair(t);
  const Extended twice_asin = 2 * (s.high + (s.low + s.high * t * Polynomial(kAsinCoefficients, t)));
  if (x > 0) return twice_asin;
  return 2 * kPiO2High - (twice_asin - 2 * kPiO2Low);
}

}  // namespace corvane
