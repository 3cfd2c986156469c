#include "app/settings.h"

#include <filesystem>
#include <system_error>

namespace corvane::settings {
namespace {

constexpr std::string_view kFileScheme = "file://";

}  // namespace

std::string UserGuideAddress(Language language) {
  const std::string places[] = {GuideInLanguage(CORVANE_USER_GUIDE_URL, language),
                                GuideInLanguage(CORVANE_SOURCE_GUIDE_URL, language)};
  const std::string_view views[] = {places[0], places[1]};
  return std::string(FirstGuideAddress(views));
}

std::string GuideInLanguage(std::string_view address, Language language) {
  constexpr std::string_view kChineseGuide = "user-guide.html", kEnglishGuide = "user-guide-en.html";
  std::string text(address);
  if (language == Language::kEnglish && address.ends_with(kChineseGuide))
    text.replace(text.size() - kChineseGuide.size(), kChineseGuide.size(), kEnglishGuide);
  return text;
}

std::string_view FirstGuideAddress(std::span<const std::string_view> addresses) {
  for (const std::string_view address : addresses) {
    if (!address.starts_with(kFileScheme)) return address;
    std::error_code ignored;
    if (std::filesystem::is_regular_file(std::filesystem::path(AddressPath(address)), ignored))
      return address;
  }
  return addresses.empty() ? std::string_view() : addresses.front();
}

std::string_view AddressPath(std::string_view address) {
  if (address.starts_with(kFileScheme)) address.remove_prefix(kFileScheme.size());
  return address;
}

}  // namespace corvane::settings
