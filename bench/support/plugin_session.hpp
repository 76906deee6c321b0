#pragma once
// A benchmark's host session with the plug-in loaded, as quillet-host makes it.
#include <string>

#include "host/plugin.hpp"

namespace bench {

// Opens `session` on the plug-in QUILLET_PLUGIN names, or on `fallback`;
// false, having said so on the error stream, when it does not connect.
bool OpenPlugin(host::Session& session, const std::string& fallback);

}  // namespace bench
