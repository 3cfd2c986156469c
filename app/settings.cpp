#include "app/settings.h"

#include <filesystem>
#include <system_error>

namespace corvane::settings {
namespace {

constexpr std::string_view kFileScheme = "file://";

}  // namespace

std::string_view UserGuideAddress() {
  static constexpr std::string_view kPlaces[] = {CORVANE_USER_GUIDE_URL, CORVANE_SOURCE_GUIDE_URL};
  return FirstGuideAddress(kPlaces);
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
