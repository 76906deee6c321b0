#pragma once
// The host's window module (host/window_module.hpp), opened the first time a
// window is needed and kept to the end of the process.
#include <string>

#include "host/window_module.hpp"

namespace quillet_host {

// The module, opened now if it is not yet; null when it cannot be, and then
// `why` says why.
host::WindowModule* WindowModule(std::string* why);

// Who ends the run when the display closes under a window; handed to the
// module when it opens.
void OnDisplayClosed(host::WindowModule::DisplayClosedHandler handler);

}  // namespace quillet_host
