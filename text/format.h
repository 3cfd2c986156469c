#pragma once
// Writing numbers and lines. Locale-free; the directives are
//   %D  a whole number            2001, -5
//   %S  a text, unchanged
//   %0.pE (p = 1 to 9)  p significant digits, exponent sign and at least
//       three exponent digits: 2.0000E+008
//   %0.5F  five decimals: 12.34568
// Letters are case-insensitive. Reals are first written with 18 significant
// digits, then cut, a half going away from zero.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "text/numbers.h"

namespace corvane {

struct FormatArg {
  enum class Kind { Integer, Real, Text } kind;
  long long integer = 0;
  Extended real = 0;
  std::string_view text;

  FormatArg(int value) : kind(Kind::Integer), integer(value) {}
  FormatArg(long value) : kind(Kind::Integer), integer(value) {}
  FormatArg(long long value) : kind(Kind::Integer), integer(value) {}
  FormatArg(double value) : kind(Kind::Real), real(value) {}
  FormatArg(long double value) : kind(Kind::Real), real(value) {}
  FormatArg(std::string_view value) : kind(Kind::Text), text(value) {}
  FormatArg(const std::string& value) : kind(Kind::Text), text(value) {}
  FormatArg(const char* value) : kind(Kind::Text), text(value) {}
};

// Appends the pattern to `out` with each directive replaced by the next
// argument. A directive whose argument is missing or of another kind is a
// programming error and writes nothing.
class ScientificMemo;
// `memo`, when given, writes the %0.pE numbers.
void AppendFormat(std::string& out, std::string_view pattern, std::initializer_list<FormatArg> args,
                  ScientificMemo* memo = nullptr);
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args);

// The single directives, appended to `out`.
void AppendInteger(std::string& out, long long value);
void AppendScientific(std::string& out, Extended value, int significant_digits);

// AppendScientific with a memory of the numbers it wrote last: the
// coordinates of a building repeat (a grid's lines, its levels), and a
// number met again is copied rather than worked out again. The same text
// as AppendScientific, always. One memo serves one thread.
class ScientificMemo {
 public:
  void Append(std::string& out, Extended value, int significant_digits);

 private:
  static constexpr size_t kValueBytes = std::numeric_limits<Extended>::digits == 64 ? 10 : sizeof(Extended);
  static_assert(kValueBytes <= 10, "the value's bits are kept in ten bytes");
  static constexpr int kSlotBits = 10;
  struct Entry {
    std::uint64_t low = 0;
    std::uint16_t high = 0;
    std::int8_t digits = 0;  // 0: empty
    std::uint8_t size = 0;
    char text[20] = {};
  };
  std::array<Entry, size_t{1} << kSlotBits> entries_{};
};
void AppendFixed5(std::string& out, Extended value);

}  // namespace corvane
