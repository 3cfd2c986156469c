#pragma once
// The program's fixed settings, and the names of the one setting the window
// keeps between runs (through WindowPlatform::LoadSetting and SaveSetting).
#include <span>
#include <string>
#include <string_view>

#include "text/messages.h"

namespace corvane::settings {

// The application title: the caption of the error boxes and the name the
// desktop shows for the program.
inline constexpr std::string_view kApplicationTitle = "Corvane";

// The address the banner opens: the user guide, as a file URL. Its places,
// chosen when the build is configured, in order: the guide installed with
// the program (CMake cache entry CORVANE_USER_GUIDE_URL; by default under
// the install prefix, "user-guide.html" beside the program on Windows), then
// the one in the source tree, for a program run where it was built. The
// first place that has the file, by FirstGuideAddress(). The English guide
// is "user-guide-en.html" in the same places.
std::string UserGuideAddress(Language language);

// The address of the guide in the language: for English, "user-guide.html"
// at its end becomes "user-guide-en.html".
std::string GuideInLanguage(std::string_view address, Language language);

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

// The language of the window's texts, chosen in its "中文 / English" box:
// "zh" or "en" (LanguageCode); anything else read back counts as not chosen.
inline constexpr std::string_view kLanguageKey = "language";

}  // namespace corvane::settings
