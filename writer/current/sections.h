#pragma once
// The BEAM188 section of a frame section: its subtype and SECDATA figures,
// from the dimensions the file gives, from the properties it gives, or from
// the steel table (catalogue/) for a shape the file only names.
#include <optional>
#include <string_view>
#include <vector>

#include "model/building.h"

namespace corvane::current {

struct BeamSection {
  // RECT (B, H), CSOLID (R), CTUBE (Ri, Ro), I and CHAN (W1, W2, W3, t1, t2,
  // t3), HREC (W1, W2, t1, t2, t3, t4), T (W1, W2, t1, t2), L (W1, W2, t1,
  // t2) or ASEC (A, Iyy, Iyz, Izz, Iw, J). The section's z axis is the
  // member's local 2 axis: the depth lies along it.
  std::string_view subtype;
  std::vector<double> data;
  // Where the figures come from, for the stream's comment.
  std::string_view source;
};

// nullopt when the section has neither dimensions that make its shape nor
// properties, and the steel table does not know its shape either (an
// auto-select list, a proprietary brace).
std::optional<BeamSection> BeamSectionOf(const FrameSection& section);

}  // namespace corvane::current
