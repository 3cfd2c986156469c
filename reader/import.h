#pragma once
#include "model/converter.h"

namespace corvane {

// Fills every model table from the lines in InList, section by section,
// clearing the log first and appending one line per section. The first
// error stops the import and leaves what was read so far.
void ImportE2k(Converter& converter);

// The orientation point of a frame member: 1.0 from end I, square to the
// member's axis, turned by `ang` degrees about it.
void CalcFrameKeypoint(tframe& member);

}  // namespace corvane
