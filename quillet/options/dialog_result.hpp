#pragma once
// The result of an option dialog (1 after OK, 2 after Cancel; 0 after
// Cancel in the older-host variant), written into the macro variable
// _BUTTON for the macro that showed it.
#include <cstdint>

#include "hostapi/processor.hpp"

namespace quillet {

void WriteDialogResult(hostapi::CCpClient* client, std::intptr_t result);

}  // namespace quillet
