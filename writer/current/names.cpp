#include "writer/current/names.h"

#include <vector>

#include "text/format.h"

namespace corvane::current {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// The length of the UTF-8 character that starts at `i` and its code point,
// or 0 when the bytes there are not a well-formed character beyond ASCII
// (overlong forms, surrogates and code points above U+10FFFF included).
std::size_t Utf8Character(std::string_view text, std::size_t i, char32_t& code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07u, least = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (byte(i + k) & 0x3Fu);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

std::string Hex(std::uint32_t value, int digits) {
  std::string out;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xFu];
  return out;
}

bool SpecialInApdl(char c) {
  return c == '$' || c == '!' || c == ',' || c == '%' || c == '\'' || c == '"' || c == '\\';
}

// The pieces `translate` gives for the text, all of them when they fit in
// `limit` characters, otherwise as many as fit with "..." after them.
template <class Translate>
std::string Escaped(std::string_view text, std::size_t limit, Translate translate) {
  std::vector<std::string> pieces;
  std::size_t total = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t used = 1;
    pieces.push_back(translate(text, i, used));
    total += pieces.back().size();
    i += used;
  }
  std::string out;
  if (total <= limit) {
    for (const std::string& piece : pieces) out += piece;
    return out;
  }
  for (const std::string& piece : pieces) {
    if (out.size() + piece.size() + 3 > limit) break;
    out += piece;
  }
  return out + "...";
}

}  // namespace

std::string AsciiText(std::string_view text, std::size_t limit) {
  return Escaped(text, limit, [](std::string_view t, std::size_t i, std::size_t& used) -> std::string {
    const auto byte = static_cast<unsigned char>(t[i]);
    if (byte < 0x80) {
      if (byte < 32 || byte == 127 || SpecialInApdl(t[i])) return "_";
      return std::string(1, t[i]);
    }
    char32_t code = 0;
    if (const std::size_t length = Utf8Character(t, i, code); length > 0) {
      used = length;
      return code > 0xFFFF ? "\\U" + Hex(code, 8) : "\\u" + Hex(code, 4);
    }
    return "\\x" + Hex(byte, 2);
  });
}

std::string LogText(std::string_view text, std::size_t limit) {
  return Escaped(text, limit, [](std::string_view t, std::size_t i, std::size_t& used) -> std::string {
    const auto byte = static_cast<unsigned char>(t[i]);
    if (byte < 0x80) return byte < 32 || byte == 127 ? "_" : std::string(1, t[i]);
    char32_t code = 0;
    if (const std::size_t length = Utf8Character(t, i, code); length > 0) {
      used = length;
      return std::string(t.substr(i, length));
    }
    return "\\x" + Hex(byte, 2);
  });
}

std::string SectionLabel(std::int64_t number) {
  std::string label(1, 'S');
  label += std::to_string(number);
  return number > 0 && label.size() <= 8 ? label : "";
}

std::string Described(std::string_view name, std::int32_t line) {
  if (line <= 0) return AsciiText(name);
  return Format("%S (line %D)", {AsciiText(name), line});
}

}  // namespace corvane::current
