/*
 * Puts SIG before the C library's short name, or gives the number when null.
 */
#include "signal_names.hpp"

#include <string.h>

namespace quillet_host {

std::string SignalName(int signal) {
  if (const char* name = ::sigabbrev_np(signal); name != nullptr) return std::string("SIG") + name;
  return "signal " + std::to_string(signal);
}

}  // namespace quillet_host
