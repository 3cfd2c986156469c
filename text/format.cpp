#include "text/format.h"

#include <bit>
#include <cfloat>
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

// Exact decimal digits without the C library's conversion, which is slow
// for extended values and not the same on every platform.
//
// A positive value is m x 2^e with m its 64-bit significand. Its digits at
// decimal exponent k are m x 5^p x 2^(e + p) with p = 17 - k, an integer of
// at most 192 bits for 0 <= p <= 55, from which the 18 digits are cut with
// ties to even: the correctly rounded result, as the C library gives it.
constexpr int kMaxPowerOfFive = 55;  // 5^55 < 2^128

struct Wide {
  std::uint64_t limb[3];  // least significant first
};

// a x b: returns the high half and sets the low half.
std::uint64_t MultiplyHigh(std::uint64_t a, std::uint64_t b, std::uint64_t& low) {
#ifdef __SIZEOF_INT128__
  __extension__ using Unsigned128 = unsigned __int128;
  const Unsigned128 product = static_cast<Unsigned128>(a) * b;
  low = static_cast<std::uint64_t>(product);
  return static_cast<std::uint64_t>(product >> 64);
#else
  const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  low = (middle << 32) | (p00 & 0xFFFFFFFFu);
  return p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
#endif
}

struct PowersOfFive {
  std::uint64_t high[kMaxPowerOfFive + 1];
  std::uint64_t low[kMaxPowerOfFive + 1];
};

constexpr PowersOfFive MakePowersOfFive() {
  PowersOfFive powers{};
  std::uint64_t high = 0, low = 1;
  for (int p = 0; p <= kMaxPowerOfFive; ++p) {
    powers.high[p] = high;
    powers.low[p] = low;
    // times 5 = times 4 plus once
    const std::uint64_t four = low << 2;
    const std::uint64_t sum = four + low;
    high = high * 5 + (low >> 62) + (sum < four ? 1 : 0);
    low = sum;
  }
  return powers;
}

constexpr PowersOfFive kPowersOfFive = MakePowersOfFive();

Wide TimesPowerOfFive(std::uint64_t m, int p) {
  Wide w{};
  std::uint64_t low_high_part = 0;
  w.limb[1] = MultiplyHigh(m, kPowersOfFive.low[p], w.limb[0]);
  w.limb[2] = MultiplyHigh(m, kPowersOfFive.high[p], low_high_part);
  w.limb[1] += low_high_part;
  if (w.limb[1] < low_high_part) ++w.limb[2];
  return w;
}

std::uint64_t LimbAt(const Wide& w, int index) { return index < 3 ? w.limb[index] : 0; }

// The 64 bits from bit `offset` up; `above` tells whether a higher bit is set.
std::uint64_t BitsFrom(const Wide& w, int offset, bool& above) {
  const int limb = offset / 64, bit = offset % 64;
  std::uint64_t bits = LimbAt(w, limb) >> bit;
  if (bit != 0) bits |= LimbAt(w, limb + 1) << (64 - bit);
  const int top = offset + 64, top_limb = top / 64, top_bit = top % 64;
  above = top_limb < 3 && (LimbAt(w, top_limb) >> top_bit) != 0;
  for (int i = top_limb + 1; i < 3; ++i) above = above || w.limb[i] != 0;
  return bits;
}

bool BitAt(const Wide& w, int index) { return ((w.limb[index / 64] >> (index % 64)) & 1u) != 0; }

bool AnyBitBelow(const Wide& w, int index) {
  for (int i = 0; i < index / 64; ++i)
    if (w.limb[i] != 0) return true;
  const int bit = index % 64;
  return bit != 0 && (w.limb[index / 64] & ((std::uint64_t{1} << bit) - 1)) != 0;
}

// A positive finite value as m x 2^e.
void SplitBinary(Extended magnitude, std::uint64_t& m, int& e) {
#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))
  // The x87 format: the 64-bit significand with its leading bit, then the
  // sign and 15 bits of exponent, biased by 16383.
  unsigned char bytes[sizeof(Extended)];
  std::memcpy(bytes, &magnitude, sizeof bytes);
  std::memcpy(&m, bytes, 8);
  const int biased = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
  e = (biased == 0 ? 1 : biased) - 16383 - 63;
#else
  int binary_exponent = 0;
  const Extended fraction = std::frexp(magnitude, &binary_exponent);
  m = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  e = binary_exponent - 64;
#endif
}

// The 18 digits of `magnitude` (finite, positive) as a whole number from
// 10^17 to 10^18 - 1, and the exponent of the first digit. False outside
// 10^-38 to 10^18, where the library's conversion is used.
bool ExactDigits(Extended magnitude, std::uint64_t& digits, int& exponent) {
  constexpr std::uint64_t kLow = 100000000000000000ULL, kHigh = 1000000000000000000ULL;
  std::uint64_t m = 0;
  int e = 0;
  SplitBinary(magnitude, m, e);
  const int binary_exponent = e + static_cast<int>(std::bit_width(m));  // 2^(be - 1) <= magnitude < 2^be
  // floor((be - 1) x log10(2)), at most one off; the loop corrects it.
  int k = ((binary_exponent - 1) * 78913) >> 18;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const int p = 17 - k;
    if (p < 0 || p > kMaxPowerOfFive) return false;
    const Wide product = TimesPowerOfFive(m, p);
    const int shift = e + p;
    std::uint64_t whole = 0;
    bool half = false, beyond_half = false;
    if (shift >= 0) {
      if (product.limb[1] != 0 || product.limb[2] != 0 || shift >= 64 ||
          (shift > 0 && (product.limb[0] >> (64 - shift)) != 0)) {
        ++k;
        continue;
      }
      whole = product.limb[0] << shift;
    } else {
      const int cut = -shift;
      if (cut >= 192) return false;
      bool above = false;
      whole = BitsFrom(product, cut, above);
      if (above) {
        ++k;
        continue;
      }
      half = BitAt(product, cut - 1);
      beyond_half = half && AnyBitBelow(product, cut - 1);
    }
    if (whole >= kHigh) {
      ++k;
      continue;
    }
    if (whole < kLow) {
      --k;
      continue;
    }
    if (beyond_half || (half && (whole & 1u) != 0)) ++whole;
    if (whole == kHigh) {
      whole = kLow;
      ++k;
    }
    digits = whole;
    exponent = k;
    return true;
  }
  return false;
}

Decimal18 Decompose(Extended magnitude) {
  Decimal18 d{};
  std::uint64_t whole = 0;
  if (ExactDigits(magnitude, whole, d.exponent)) {
    for (int i = kDigits - 1; i >= 0; --i) {
      d.digits[i] = static_cast<char>('0' + whole % 10);
      whole /= 10;
    }
    return d;
  }
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                              std::chars_format::scientific, kDigits - 1);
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

constexpr std::uint64_t kPowersOfTen[kDigits + 1] = {
    1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL,
    100000000ULL, 1000000000ULL, 10000000000ULL, 100000000000ULL, 1000000000000ULL,
    10000000000000ULL, 100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL,
    100000000000000000ULL, 1000000000000000000ULL};

// %0.pE of a finite non-zero value in the usual range, cut straight from the
// 18 digits as a whole number: the same as cutting the digit text, a half
// of the first digit cut off going away from zero. False when the value or
// the digit count is outside what this handles.
bool AppendScientificExact(std::string& out, Extended value, int significant_digits) {
  std::uint64_t whole = 0;
  int exponent = 0;
  if (significant_digits < 1 || significant_digits >= kDigits ||
      !ExactDigits(std::fabs(value), whole, exponent)) {
    return false;
  }
  const std::uint64_t cut = kPowersOfTen[kDigits - significant_digits];
  std::uint64_t kept = whole / cut;
  if (whole % cut >= cut / 2) ++kept;
  if (kept == kPowersOfTen[significant_digits]) {
    kept = kPowersOfTen[significant_digits - 1];
    ++exponent;
  }
  if (exponent <= -1000 || exponent >= 1000) return false;
  char text[kDigits + 8];
  size_t n = 0;
  if (value < 0) text[n++] = '-';
  char* first = text + n;
  n += static_cast<size_t>(significant_digits) + 1;  // the digits and the separator
  for (int i = significant_digits; i >= 2; --i) {
    first[i] = static_cast<char>('0' + kept % 10);
    kept /= 10;
  }
  first[1] = '.';
  first[0] = static_cast<char>('0' + kept);
  const int magnitude = exponent < 0 ? -exponent : exponent;
  text[n++] = 'E';
  text[n++] = exponent < 0 ? '-' : '+';
  text[n++] = static_cast<char>('0' + magnitude / 100);
  text[n++] = static_cast<char>('0' + magnitude / 10 % 10);
  text[n++] = static_cast<char>('0' + magnitude % 10);
  out.append(text, n);
  return true;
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
  // The usual case straight from the digits as a whole number: 6 % of the
  // instructions of a whole conversion (an 8-story tower of 20 x 20 bays)
  // go to cutting the digit text instead.
  if (AppendScientificExact(out, value, significant_digits)) return;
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

void AppendFormat(std::string& out, std::string_view pattern, std::initializer_list<FormatArg> args,
                  ScientificMemo* memo) {
  // Text and whole numbers gather in a buffer and go to `out` in one piece,
  // before a real (written straight to `out`) and at the end: most stream
  // lines are texts and whole numbers, and each append to a string costs
  // about as much as writing a short number.
  char buffer[256];
  size_t used = 0;
  const auto flush = [&] {
    out.append(buffer, used);
    used = 0;
  };
  const auto put = [&](const char* text, size_t size) {
    if (size == 0) return;
    if (used + size > sizeof buffer) {
      flush();
      if (size > sizeof buffer) {
        out.append(text, size);
        return;
      }
    }
    std::memcpy(buffer + used, text, size);
    used += size;
  };
  auto next = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c != '%') {
      // The text up to the next directive in one piece.
      size_t end = i + 1;
      while (end < pattern.size() && pattern[end] != '%') ++end;
      put(pattern.data() + i, end - i);
      i = end - 1;
      continue;
    }
    if (i + 1 >= pattern.size()) {
      put(&c, 1);
      continue;
    }
    const char directive = static_cast<char>(pattern[i + 1] | 0x20);
    if (directive == 'd' || directive == 's') {
      i += 1;
    } else if (pattern.substr(i + 1, 2) == "0." && i + 4 < pattern.size()) {
      i += 4;  // %0.pE or %0.pF: the digit p, then the letter
    } else {
      put(&c, 1);
      continue;
    }
    if (next == args.end()) continue;
    const FormatArg& arg = *next++;
    const char kind = static_cast<char>(pattern[i] | 0x20);
    if (kind == 'd' && arg.kind == FormatArg::Kind::Integer) {
      constexpr size_t kLongest = 20;  // the digits of any long long, and its sign
      if (used + kLongest > sizeof buffer) flush();
      used = static_cast<size_t>(std::to_chars(buffer + used, buffer + sizeof buffer, arg.integer).ptr - buffer);
    } else if (kind == 's' && arg.kind == FormatArg::Kind::Text) {
      put(arg.text.data(), arg.text.size());
    } else if (kind == 'e' && arg.kind == FormatArg::Kind::Real) {
      flush();
      if (memo) {
        memo->Append(out, arg.real, pattern[i - 1] - '0');
      } else {
        AppendScientific(out, arg.real, pattern[i - 1] - '0');
      }
    } else if (kind == 'f' && arg.kind == FormatArg::Kind::Real) {
      flush();
      AppendFixed5(out, arg.real);
    }
  }
  flush();
}

void ScientificMemo::Append(std::string& out, Extended value, int significant_digits) {
  // The value's bits: the significand (or the whole of a double-sized
  // type) and the sign and exponent of the x86 extended type.
  std::uint64_t low = 0;
  std::uint16_t high = 0;
  std::memcpy(&low, &value, sizeof low);
  if constexpr (kValueBytes > sizeof low)
    std::memcpy(&high, reinterpret_cast<const char*>(&value) + sizeof low, sizeof high);
  constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15;  // spreads the bits over the slot's
  const std::uint64_t key = low ^ (std::uint64_t{high} << 48) ^ static_cast<std::uint64_t>(significant_digits);
  const std::uint64_t hash = key * kGolden;
  Entry& entry = entries_[hash >> (64 - kSlotBits)];
  if (entry.low == low && entry.high == high && entry.digits == significant_digits) {
    out.append(entry.text, entry.size);
    return;
  }
  const size_t start = out.size();
  AppendScientific(out, value, significant_digits);
  const size_t size = out.size() - start;
  if (size > sizeof entry.text) return;
  entry.low = low;
  entry.high = high;
  entry.digits = static_cast<std::int8_t>(significant_digits);
  entry.size = static_cast<std::uint8_t>(size);
  std::memcpy(entry.text, out.data() + start, size);
}

std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
  std::string out;
  AppendFormat(out, pattern, args);
  return out;
}

}  // namespace corvane
