#pragma once
// Signals by the names people know them by.
#include <string>

namespace quillet_host {

// "SIGSEGV", "SIGTERM", ...; "signal 63" for one without a name.
std::string SignalName(int signal);

}  // namespace quillet_host
