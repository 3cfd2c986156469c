// libFuzzer entry point: any bytes as a section designation. FindShape must
// not crash, must give the same answer for the name's key and for the name
// in lower case, and whatever it finds must be a shape that can be built.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/table.h"

namespace {

using corvane::catalogue::Profile;
using corvane::catalogue::Shape;

bool Same(const std::optional<Shape>& a, const std::optional<Shape>& b) {
  if (!a || !b) return !a && !b;
  return a->profile == b->profile && a->depth == b->depth && a->width == b->width &&
         a->web == b->web && a->flange == b->flange &&
         a->properties.has_value() == b->properties.has_value();
}

bool Buildable(const Shape& s) {
  for (const double figure : {s.depth, s.width, s.web, s.flange}) {
    if (!std::isfinite(figure) || figure <= 0) return false;
  }
  const bool hollow = s.profile == Profile::Box || s.profile == Profile::Pipe;
  return 2 * s.flange < s.depth && (hollow ? 2 * s.web : s.web) < s.width;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const std::optional<Shape> shape = corvane::catalogue::FindShape(name);
  if (shape && !Buildable(*shape)) std::abort();

  const std::string key = corvane::catalogue::NormaliseDesignation(name);
  if (corvane::catalogue::NormaliseDesignation(key) != key) std::abort();
  if (!Same(corvane::catalogue::FindShape(key), shape)) std::abort();

  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (!Same(corvane::catalogue::FindShape(lower), shape)) std::abort();
  return 0;
}
