#pragma once
// The program's fixed settings, and the names of the one setting the window
// keeps between runs (through WindowPlatform::LoadSetting and SaveSetting).
#include <string_view>

namespace corvane::settings {

// The application title: the caption of the error boxes and the name the
// desktop shows for the program.
inline constexpr std::string_view kApplicationTitle = "Corvane";

// The address the banner opens: the user guide installed with the program,
// as a file URL. Chosen when the build is configured (CMake cache entry
// CORVANE_USER_GUIDE_URL; by default the guide under the install prefix).
std::string_view UserGuideAddress();

// Which element types the window's export writes: the check box
// "新单元 BEAM188/SHELL181". The values are the command line's words for
// `--elements`; anything else read back counts as the legacy types.
inline constexpr std::string_view kElementsKey = "elements";
inline constexpr std::string_view kLegacyElements = "legacy";
inline constexpr std::string_view kCurrentElements = "current";

}  // namespace corvane::settings
