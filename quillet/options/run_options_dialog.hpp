#pragma once
// The run-options dialog as the command shows it.
#include <cstdint>

#include "hostapi/server.hpp"

namespace quillet {

// Shows the run-options dialog modally on the instance's run options, owned
// by the host's main window, and gives its result: 1 after OK (the record
// then holds the dialog's values), 2 after Cancel (the record holds what an
// OK refused by the framework's check stored, or is untouched). -1 when the
// dialog cannot be shown (its template is missing). Never throws.
std::int32_t ShowRunOptionsDialog(hostapi::CCpClient* client);

}  // namespace quillet
