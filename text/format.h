#pragma once
// Writing numbers and lines. Locale-free; the directives are
//   %D  a whole number            2001, -5
//   %S  a text, unchanged
//   %0.pE (p = 1 to 9)  p significant digits, exponent sign and at least
//       three exponent digits: 2.0000E+008
//   %0.5F  five decimals: 12.34568
// Letters are case-insensitive. Reals are first written with 18 significant
// digits, then cut, a half going away from zero.
#include <cstdint>
#include <initializer_list>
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
void AppendFormat(std::string& out, std::string_view pattern, std::initializer_list<FormatArg> args);
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args);

// The single directives, appended to `out`.
void AppendInteger(std::string& out, long long value);
void AppendScientific(std::string& out, Extended value, int significant_digits);
void AppendFixed5(std::string& out, Extended value);

}  // namespace corvane
