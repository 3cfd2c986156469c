#pragma once
// The program's fixed settings, and the names of the one setting the window
// keeps between runs (through WindowPlatform::LoadSetting and SaveSetting).
#include <span>
#include <string>
#include <string_view>

namespace corvane::settings {

// The application title: the caption of the error boxes and the name the
// desktop shows for the program.
inline constexpr std::string_view kApplicationTitle = "Corvane";

// The address the banner opens: the user guide, as a file URL. Its places,
// chosen when the build is configured, in order: the guide installed with
// the program (CMake cache entry CORVANE_USER_GUIDE_URL; by default under
// the install prefix, "user-guide.html" beside the program on Windows), then
// the one in the source tree, for a program run where it was built. The
// first place that has the file, by FirstGuideAddress().
std::string_view UserGuideAddress();

// Of the guide's places, the first that is a file URL of an existing file
// or not a file URL at all (a web address, or a name that the Windows port
// looks for beside the program: neither can be checked here); the first
// place when none has the file, as that is where the guide belongs.
std::string_view FirstGuideAddress(std::span<const std::string_view> addresses);

// What the user is told of an address: the path of a file URL
// ("file:///usr/share/doc/corvane/user-guide.html" gives
// "/usr/share/doc/corvane/user-guide.html"), any other address as it is.
std::string_view AddressPath(std::string_view address);

// Which element types the window's export writes: the check box
// "新单元 BEAM188/SHELL181". The values are the command line's words for
// `--elements`; anything else read back counts as the legacy types.
inline constexpr std::string_view kElementsKey = "elements";
inline constexpr std::string_view kLegacyElements = "legacy";
inline constexpr std::string_view kCurrentElements = "current";

}  // namespace corvane::settings
