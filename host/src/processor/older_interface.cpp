#include <cstring>

#include "processor/processor_face.hpp"

namespace host {

// Measures the zero-terminated texts to build the counted strings the processor takes. A null name
// gets length 0, which the processor reads as an empty name and refuses with kBadArgument.
hostapi::Status OlderInterface::RegisterArrayCommand(const char* name, hostapi::CommandHandler handler, int reserved,
                                                     int count, const std::uint8_t* codes, const char* helpText,
                                                     hostapi::CCpClient* owner) {
  // This revision passes the name as plain text and no help text at all.
  const hostapi::HostString text{name, name != nullptr ? std::strlen(name) : 0};
  // Missing help becomes an empty text of length 0. Both HostString values only borrow the
  // plug-in's memory; that is enough because the processor copies name and help into its own
  // strings when it registers the command.
  const hostapi::HostString help{helpText != nullptr ? helpText : "", helpText != nullptr ? std::strlen(helpText) : 0};
  return processor_.RegisterArrayCommand(text, handler, reserved, count, codes, help, owner);
}

}  // namespace host
