#include "catalogue/catalogue.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <system_error>

#include "catalogue/table.h"

namespace corvane::catalogue {
namespace {

struct ShapeRow {
  Profile profile;
  double depth;
  double width;
  double web;
  double flange;
  bool hasProperties = false;
  double area = 0;
  double i33 = 0;
  double i22 = 0;
  double torsion = 0;
};

struct NameRow {
  std::string_view key;
  std::uint16_t shape;
};

// kShapeCount, kShapeRows and kNameRows, written by tools/make_catalogue.py.
#include "catalogue/shapes_data.inc"

constexpr bool KeysAscend() {
  for (std::size_t i = 1; i < std::size(kNameRows); ++i) {
    if (!(kNameRows[i - 1].key < kNameRows[i].key)) return false;
  }
  return true;
}
static_assert(KeysAscend(), "the keys must be sorted and unique for the binary search");

constexpr bool ShapesExist() {
  return std::all_of(std::begin(kNameRows), std::end(kNameRows),
                     [](const NameRow& row) { return row.shape < kShapeCount; });
}
static_assert(ShapesExist(), "every key must name a row of the table");

Shape ShapeOf(const ShapeRow& row) {
  Shape shape{row.profile, row.depth, row.width, row.web, row.flange, std::nullopt};
  if (row.hasProperties) shape.properties = Properties{row.area, row.i33, row.i22, row.torsion};
  return shape;
}

// The range of a figure in a name that states its dimensions: thinner than
// 0.1 mm is no steel plate, and no section is 10 m deep. A figure outside
// it is a mistake in the name, not a shape to build.
constexpr double kThinnest = 1e-4;
constexpr double kLargest = 10.0;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Millimetres written as digits with at most one decimal point, in metres:
// the double nearest the decimal value (the point moved by the exponent, so
// "219.1" gives the same double as the literal 0.2191).
std::optional<double> Metres(std::string_view figure) {
  const auto points = std::count(figure.begin(), figure.end(), '.');
  const auto digits = std::count_if(figure.begin(), figure.end(), IsDigit);
  if (points > 1 || digits == 0 || static_cast<std::size_t>(points + digits) != figure.size()) {
    return std::nullopt;
  }
  const std::string text = std::string(figure) + "e-3";
  double metres = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), metres);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (!(metres >= kThinnest && metres <= kLargest)) return std::nullopt;
  return metres;
}

// Twice the flange inside the depth, and the web inside the width (twice the
// wall for a box or a pipe).
bool PlatesFit(const Shape& shape) {
  const bool hollow = shape.profile == Profile::Box || shape.profile == Profile::Pipe;
  return 2 * shape.flange < shape.depth &&
         (hollow ? 2 * shape.web < shape.width : shape.web < shape.width);
}

// The names that state their own dimensions: letters, then figures in
// millimetres joined by X.
struct Form {
  std::string_view prefix;
  Profile profile;
  std::size_t figures;
};
constexpr Form kForms[] = {
    {"H", Profile::I, 4},  {"HN", Profile::I, 4}, {"HW", Profile::I, 4}, {"HM", Profile::I, 4},
    {"B", Profile::Box, 3}, {"P", Profile::Pipe, 2}, {"D", Profile::Pipe, 2},
};

std::optional<Shape> ShapeFromDimensions(std::string_view key) {
  const auto letters = std::find_if(key.begin(), key.end(), [](char c) { return c < 'A' || c > 'Z'; });
  const std::string_view prefix(key.begin(), letters);
  const auto form = std::find_if(std::begin(kForms), std::end(kForms),
                                 [&](const Form& f) { return f.prefix == prefix; });
  if (form == std::end(kForms)) return std::nullopt;

  double figures[4] = {};
  std::size_t count = 0;
  std::string_view rest = key.substr(prefix.size());
  while (true) {
    const std::size_t cross = rest.find('X');
    const auto metres = Metres(rest.substr(0, cross));
    if (!metres || count == form->figures) return std::nullopt;
    figures[count++] = *metres;
    if (cross == std::string_view::npos) break;
    rest.remove_prefix(cross + 1);
  }
  if (count != form->figures) return std::nullopt;

  const double* f = figures;
  Shape shape{Profile::I, f[0], f[1], f[2], f[3], std::nullopt};  // depth, width, web, flange
  if (form->profile == Profile::Box) shape = {Profile::Box, f[0], f[1], f[2], f[2], std::nullopt};  // height, width, wall
  if (form->profile == Profile::Pipe) shape = {Profile::Pipe, f[0], f[0], f[1], f[1], std::nullopt};  // diameter, wall
  if (!PlatesFit(shape)) return std::nullopt;
  return shape;
}

// Each number with one decimal point gets a digit before the point and
// loses the zeros after its last figure, then the point if nothing follows
// it: "28.000" is "28", "8.50" is "8.5", ".500" is "0.5"; "100" and "1.2.0"
// stay as they are.
std::string PlainNumbers(std::string_view text) {
  std::string trimmed;
  trimmed.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsDigit(text[i]) && text[i] != '.') {
      trimmed += text[i++];
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && (IsDigit(text[i]) || text[i] == '.')) ++i;
    std::string_view number = text.substr(start, i - start);
    if (number != "." && std::count(number.begin(), number.end(), '.') == 1) {
      if (number.front() == '.') trimmed += '0';
      while (number.back() == '0') number.remove_suffix(1);
      if (number.back() == '.') number.remove_suffix(1);
    }
    trimmed += number;
  }
  return trimmed;
}

}  // namespace

std::string NormaliseDesignation(std::string_view designation) {
  std::string bare;
  bare.reserve(designation.size());
  for (const char c : designation) {
    if (c != ' ' && c != '\t') bare += c;
  }
  std::string text;
  text.reserve(bare.size());
  for (std::size_t i = 0; i < bare.size(); ++i) {
    const char c = bare[i];
    if (c == '*' || c == '\xD7') {
      text += 'X';
    } else if (c == '\xC3' && i + 1 < bare.size() && bare[i + 1] == '\x97') {
      text += 'X';
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      text += static_cast<char>(c - 'a' + 'A');
    } else {
      text += c;
    }
  }
  return PlainNumbers(text);
}

std::vector<std::string_view> CatalogueKeys() {
  std::vector<std::string_view> keys;
  keys.reserve(std::size(kNameRows));
  for (const NameRow& row : kNameRows) keys.push_back(row.key);
  return keys;
}

std::size_t CatalogueShapeCount() { return kShapeCount; }

std::optional<Shape> FindShape(std::string_view designation) {
  const std::string key = NormaliseDesignation(designation);
  const auto row = std::lower_bound(std::begin(kNameRows), std::end(kNameRows), key,
                                    [](const NameRow& a, std::string_view b) { return a.key < b; });
  if (row != std::end(kNameRows) && row->key == key) return ShapeOf(kShapeRows[row->shape]);
  return ShapeFromDimensions(key);
}

}  // namespace corvane::catalogue
