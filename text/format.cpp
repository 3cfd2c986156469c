#include "text/format.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace corvane {
namespace {

constexpr int kDigits = 18;

// |value| (finite, non-zero) as 18 significant digits d1..d18 and the
// exponent e of d1.d2...d18 x 10^e.
struct Decimal18 {
  char digits[kDigits];
  int exponent;
};

Decimal18 Decompose(Extended magnitude) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                              std::chars_format::scientific, kDigits - 1);
  Decimal18 d{};
  const char* p = buffer;
  int n = 0;
  for (; p < result.ptr && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9' && n < kDigits) d.digits[n++] = *p;
  }
  for (; n < kDigits; ++n) d.digits[n] = '0';
  int exponent = 0;
  if (p < result.ptr) std::from_chars(p + 1 + (p[1] == '+'), result.ptr, exponent);
  d.exponent = exponent;
  return d;
}

// Keeps the first `keep` digits (0 <= keep <= 18) and rounds half away from
// zero on the first digit cut off. Returns the number of kept digits that
// are meaningful (0 means the value rounded to nothing); a carry out of the
// first digit leaves "1" and raises the exponent.
int CutDigits(Decimal18& d, int keep) {
  if (keep >= kDigits) return kDigits;
  const bool up = d.digits[keep] >= '5';
  for (int i = keep; i < kDigits; ++i) d.digits[i] = '0';
  if (!up) return keep;
  int i = keep - 1;
  while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
  if (i >= 0) {
    ++d.digits[i];
    return keep;
  }
  d.digits[0] = '1';
  ++d.exponent;
  return keep > 0 ? keep : 1;
}

bool AllZero(const Decimal18& d, int count) {
  for (int i = 0; i < count; ++i)
    if (d.digits[i] != '0') return false;
  return true;
}

bool AppendSpecial(std::string& out, Extended value) {
  if (std::isnan(value)) {
    out += "NAN";
    return true;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-INF" : "INF";
    return true;
  }
  return false;
}

void AppendExponent(std::string& out, int exponent) {
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  char buffer[16];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, exponent < 0 ? -exponent : exponent).ptr;
  for (auto width = end - buffer; width < 3; ++width) out += '0';
  out.append(buffer, end);
}

// Shortest digits in the form 1E20 or 1.5E20, for values too large for %0.5F.
void AppendGeneral(std::string& out, Extended value) {
  char buffer[64];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  const char* e = static_cast<const char*>(std::memchr(buffer, 'e', static_cast<size_t>(end - buffer)));
  out.append(buffer, static_cast<size_t>(e - buffer));
  out += 'E';
  const char* exponent = e + 1;
  if (*exponent == '+') ++exponent;
  while (exponent + 1 < end && *exponent == '0') ++exponent;
  out.append(exponent, static_cast<size_t>(end - exponent));
}

}  // namespace

void AppendInteger(std::string& out, long long value) {
  char buffer[24];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void AppendScientific(std::string& out, Extended value, int significant_digits) {
  if (AppendSpecial(out, value)) return;
  if (value == 0) {
    out += "0.";
    out.append(static_cast<size_t>(significant_digits - 1), '0');
    out += "E+000";
    return;
  }
  Decimal18 d = Decompose(std::fabs(value));
  CutDigits(d, significant_digits);
  if (value < 0) out += '-';
  out += d.digits[0];
  out += '.';
  out.append(d.digits + 1, static_cast<size_t>(significant_digits - 1));
  AppendExponent(out, d.exponent);
}

void AppendFixed5(std::string& out, Extended value) {
  if (AppendSpecial(out, value)) return;
  const Extended magnitude = std::fabs(value);
  if (magnitude >= 1e18L) {
    AppendGeneral(out, value);
    return;
  }
  if (value == 0) {
    out += "0.00000";
    return;
  }
  Decimal18 d = Decompose(magnitude);
  const int keep = d.exponent + 1 + 5;  // digits that reach the fifth decimal
  if (keep < 0) {
    out += "0.00000";
    return;
  }
  const int kept = CutDigits(d, keep);
  if (kept == 0 || AllZero(d, kept)) {
    out += "0.00000";
    return;
  }
  if (value < 0) out += '-';
  const int point = d.exponent + 1;  // digits before the separator
  auto digit_at = [&](int index) { return index >= 0 && index < kDigits ? d.digits[index] : '0'; };
  if (point <= 0) {
    out += '0';
  } else {
    for (int i = 0; i < point; ++i) out += digit_at(i);
  }
  out += '.';
  for (int i = 0; i < 5; ++i) out += digit_at(point + i);
}

void AppendFormat(std::string& out, std::string_view pattern, std::initializer_list<FormatArg> args) {
  auto next = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c != '%' || i + 1 >= pattern.size()) {
      out += c;
      continue;
    }
    const char directive = static_cast<char>(pattern[i + 1] | 0x20);
    if (directive == 'd' || directive == 's') {
      i += 1;
    } else if (pattern.substr(i + 1, 2) == "0." && i + 4 < pattern.size()) {
      i += 4;  // %0.pE or %0.pF: the digit p, then the letter
    } else {
      out += c;
      continue;
    }
    if (next == args.end()) continue;
    const FormatArg& arg = *next++;
    const char kind = static_cast<char>(pattern[i] | 0x20);
    if (kind == 'd' && arg.kind == FormatArg::Kind::Integer) {
      AppendInteger(out, arg.integer);
    } else if (kind == 's' && arg.kind == FormatArg::Kind::Text) {
      out += arg.text;
    } else if (kind == 'e' && arg.kind == FormatArg::Kind::Real) {
      AppendScientific(out, arg.real, pattern[i - 1] - '0');
    } else if (kind == 'f' && arg.kind == FormatArg::Kind::Real) {
      AppendFixed5(out, arg.real);
    }
  }
}

std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
  std::string out;
  AppendFormat(out, pattern, args);
  return out;
}

}  // namespace corvane
