/*
 * Pairs each message number with this module's handle and returns the formatter's status
 * unchanged, so a handler can raise a message and return in one statement.
 */
#include "server/messages.hpp"

#include "hostapi/pellimar.hpp"

namespace quillet {

hostapi::Status Report(hostapi::CCommandProcessor* cp, UINT id) { return FormatErrorEx(ModuleInstance(), cp, id); }

hostapi::Status ReportNumber(hostapi::CCommandProcessor* cp, UINT id, std::int32_t number) {
  return FormatErrorNumEx(ModuleInstance(), cp, id, number);
}

hostapi::Status ReportAllocationFailure(hostapi::CCommandProcessor* cp, std::int32_t locator) {
  return FormatErrorNumEx(ModuleInstance(), cp, msg::kAllocationFailed, locator);
}

}  // namespace quillet
