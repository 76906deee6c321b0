#pragma once
// The framework's own string table, in the platform library's module.
#include <string>

#include "hostapi/win_types.hpp"

namespace platform::framework {

// Text `id` of the framework's table in the current language.
std::string FrameworkString(UINT id);

}  // namespace platform::framework
