#pragma once
// The program's fixed settings: there is no configuration file and nothing
// is stored between runs.
#include <string_view>

namespace corvane::settings {

// The application title: the caption of the error boxes and the name the
// desktop shows for the program.
inline constexpr std::string_view kApplicationTitle = "Corvane";

// The address the banner opens: the user guide installed with the program,
// as a file URL. Chosen when the build is configured (CMake cache entry
// CORVANE_USER_GUIDE_URL; by default the guide under the install prefix).
std::string_view UserGuideAddress();

}  // namespace corvane::settings
