/*
 * Picks the plug-in path from the environment or the fallback, then opens the caller's session on
 * it.
 */
#include "plugin_session.hpp"

#include <cstdio>

namespace bench {

bool OpenPlugin(host::Session& session, const std::string& fallback) {
  const std::string path = host::PluginPathFromEnvironment(fallback);
  if (session.Open(path) == hostapi::kOk) return true;
  std::fprintf(stderr, "the plug-in %s did not connect\n", path.c_str());
  return false;
}

}  // namespace bench
