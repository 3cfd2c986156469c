#pragma once
// A picture of the canvas as the bytes of a PNG file: 8-bit RGB, rows
// unfiltered, stored without compression (the Windows window writes its
// pictures with it; the Qt window has its own encoder).
#include <string>

#include "view/canvas.h"

namespace corvane::view {

std::string EncodePng(const Canvas& canvas);

}  // namespace corvane::view
