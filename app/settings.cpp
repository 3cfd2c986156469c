#include "app/settings.h"

namespace corvane::settings {

std::string_view UserGuideAddress() { return CORVANE_USER_GUIDE_URL; }

}  // namespace corvane::settings
