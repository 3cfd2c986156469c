// corvane-arithmetic-probe [COUNT]: prints the converter's arithmetic for a
// fixed series of pseudo-random cases, one line each: decimal conversion,
// whole numbers, rounding to hundredths, the format directives, Sin, Cos,
// ArcCos and the orientation point of frame members. Builds for different
// platforms must print the same bytes; the Windows test stage compares them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "model/building.h"
#include "text/arithmetic.h"
#include "text/error.h"
#include "text/format.h"
#include "text/numbers.h"
#include "writer/orientation.h"

namespace corvane {
namespace {

std::string Bits(Extended value) {
  unsigned char bytes[sizeof(Extended)] = {};
  std::memcpy(bytes, &value, sizeof value);
  char text[32];
  std::snprintf(text, sizeof text, "%02x%02x.%02x%02x%02x%02x%02x%02x%02x%02x", bytes[9], bytes[8],
                bytes[7], bytes[6], bytes[5], bytes[4], bytes[3], bytes[2], bytes[1], bytes[0]);
  return text;
}

std::string Bits(double value) {
  std::uint64_t raw = 0;
  std::memcpy(&raw, &value, sizeof value);
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(raw));
  return text;
}

template <typename F>
std::string Guarded(F&& f) {
  try {
    return f();
  } catch (const Error& error) {
    return std::string("! ") + error.what();
  }
}

class Cases {
 public:
  explicit Cases(unsigned long long seed) : random_(seed) {}

  int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned long long>(n)); }

  std::string Digits(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += static_cast<char>('0' + Below(10));
    return text;
  }

  // A word as an e2k file may hold it, now and then a malformed one.
  std::string Word() {
    std::string word;
    if (Below(20) == 0) word += ' ';
    const int sign = Below(4);
    if (sign == 1) word += '-';
    if (sign == 2) word += '+';
    const int shape = Below(10);
    const int integer = shape < 6 ? 1 + Below(4) : Below(22);
    word += Digits(integer);
    if (Below(4) != 0) word += '.' + Digits(shape < 6 ? Below(7) : Below(26));
    if (Below(5) == 0) {
      word += Below(2) ? 'E' : 'e';
      const int exponent_sign = Below(3);
      if (exponent_sign == 1) word += '-';
      if (exponent_sign == 2) word += '+';
      word += Below(8) == 0 ? std::to_string(4900 + Below(60)) : Digits(Below(4));
    }
    if (Below(20) == 0) word += ' ';
    if (Below(40) == 0) word.insert(static_cast<size_t>(Below(static_cast<int>(word.size()) + 1)), 1, ",xE.-"[Below(5)]);
    return word;
  }

  Extended Real() {
    switch (Below(4)) {
      case 0: {  // a value as read from a file
        const std::string word = Digits(1 + Below(8)) + "." + Digits(Below(8)) + "E" +
                                 std::to_string(Below(30) - 15);
        return (Below(2) ? -1 : 1) * static_cast<Extended>(ReadReal(word));
      }
      case 1: {  // a sum of halves: ties for every cut
        const Extended whole = static_cast<Extended>(Below(100000));
        return (whole + static_cast<Extended>(Below(1 << 20)) / static_cast<Extended>(1 << Below(21))) /
               static_cast<Extended>(1 + Below(3) * 9);
      }
      case 2: {  // any extended value of a useful size
        std::uint64_t significand = random_() | (1ULL << 63);
        Extended value = static_cast<Extended>(significand) * 0x1p-63L;
        const int exponent = Below(140) - 70;
        for (int i = 0; i < (exponent < 0 ? -exponent : exponent); ++i) value = exponent < 0 ? value / 2 : value * 2;
        return Below(2) ? -value : value;
      }
      default: {  // a Double near a power of ten
        double power = 1;
        const int exponent = Below(40) - 20;
        for (int i = 0; i < (exponent < 0 ? -exponent : exponent); ++i) power = exponent < 0 ? power / 10 : power * 10;
        std::uint64_t raw = 0;
        std::memcpy(&raw, &power, sizeof power);
        raw += static_cast<std::uint64_t>(Below(9)) - 4;
        std::memcpy(&power, &raw, sizeof power);
        return power;
      }
    }
  }

  Extended Angle() {
    switch (Below(3)) {
      case 0: return static_cast<Extended>(Below(16)) * 0.785398163397448309615660845819875721L;
      case 1: return static_cast<Extended>(static_cast<double>(Below(721) - 360) * 3.14159265358979323846 / 180);
      default: return static_cast<Extended>(Below(2000001) - 1000000) / 100000;
    }
  }

  double Coordinate() {
    switch (Below(3)) {
      case 0: return Below(41) - 20;
      case 1: return ReadReal(std::to_string(Below(4001) - 2000) + "." + Digits(2));
      default: return ReadReal(Digits(1 + Below(3)) + "." + Digits(Below(6)));
    }
  }

 private:
  std::mt19937_64 random_;
};

void Probe(int count) {
  std::printf("extended %d\n", ExtendedPrecisionActive() ? 1 : 0);
  Cases cases(20140121);
  for (int i = 0; i < count; ++i) {
    const std::string word = cases.Word();
    std::printf("R [%s] %s %s %s\n", word.c_str(), Guarded([&] { return Bits(ReadDecimal(word)); }).c_str(),
                Guarded([&] { return Bits(ReadReal(word)); }).c_str(),
                Guarded([&] { return Bits(RoundToHundredths(word)); }).c_str());
    const std::string whole = cases.Below(2) ? cases.Digits(1 + cases.Below(11)) : "$" + word;
    std::printf("W [%s] %s\n", whole.c_str(),
                Guarded([&] { return std::to_string(ReadWholeNumber(whole)); }).c_str());
  }
  for (int i = 0; i < count; ++i) {
    const Extended value = cases.Real();
    std::printf("F %s %s\n", Bits(value).c_str(),
                Format("%0.4E %0.5E %0.6E %0.5F %D", {value, value, value, value, i - count / 2}).c_str());
  }
  for (int i = 0; i < count; ++i) {
    const Extended x = cases.Angle();
    const Extended c = static_cast<Extended>(cases.Below(2000001) - 1000000) / 1000000;
    std::printf("T %s %s %s %s\n", Bits(x).c_str(), Bits(Sin(x)).c_str(), Bits(Cos(x)).c_str(),
                Bits(ArcCos(c)).c_str());
  }
  for (int i = 0; i < count; ++i) {
    Point3 endI, endJ;
    endI.x = cases.Coordinate();
    endI.y = cases.Coordinate();
    endI.z = cases.Coordinate();
    const int kind = cases.Below(4);  // column, beam along x or y, anything
    endJ.x = kind == 0 || kind == 2 ? endI.x : cases.Coordinate();
    endJ.y = kind == 0 || kind == 1 ? endI.y : cases.Coordinate();
    endJ.z = kind == 0 ? endI.z - 3 - cases.Below(3) : kind == 3 ? cases.Coordinate() : endI.z;
    const double angle = cases.Below(3) == 0 ? cases.Coordinate() : 90.0 * cases.Below(5);
    // Ends that coincide are refused by the computation itself.
    const std::string orient = Guarded([&] {
      const Point3 o = OrientationFrom(endI, endJ, angle);
      return Bits(o.x) + " " + Bits(o.y) + " " + Bits(o.z);
    });
    std::printf("K %s\n", orient.c_str());
  }
}

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
  corvane::PrepareArithmetic();
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);  // LF line ends, as on Linux
#endif
  const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
  corvane::Probe(count);
  return 0;
}
