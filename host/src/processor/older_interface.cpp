/*
 * Forwards the older revision's calls to the same CommandProcessor that serves the current one, so
 * both work on one set of types, commands, variables and objects. Statuses come back unchanged,
 * and failures are recorded by the processor, which counts them in this object's pendingErrorCount
 * while the older revision is in use. RegisterArrayCommand is the one call whose arguments change
 * form on the way.
 */
#include "processor/older_interface.hpp"

#include <cstring>

#include "host/status.hpp"
#include "platform/faults.hpp"

namespace host {

hostapi::Status OlderInterface::LookupTypeId(const char* name, std::uint8_t* typeId) {
  return processor_.LookupTypeId(name, typeId);
}

hostapi::Status OlderInterface::RegisterObjectType(const char* name, hostapi::OperatorEntry entry,
                                                   hostapi::CCpClient* owner, std::uint8_t* typeId) {
  return processor_.RegisterObjectType(name, entry, owner, typeId);
}

hostapi::Status OlderInterface::RegisterTypeMethod(const char* name, hostapi::MethodHandler handler, int count,
                                                   const std::uint8_t* codes, hostapi::CCpClient* owner) {
  return processor_.RegisterTypeMethod(name, handler, count, codes, owner);
}

hostapi::Status OlderInterface::RegisterPackedCommand(const char* name, hostapi::CommandHandler handler,
                                                      std::uint32_t signature, hostapi::CCpClient* owner) {
  return processor_.RegisterPackedCommand(name, handler, signature, owner);
}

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

hostapi::Status OlderInterface::GetNumericVariable(const char* name, double* value) {
  return processor_.GetNumericVariable(name, value);
}

hostapi::Status OlderInterface::GetStringVariable(const char* name, char* buffer, int size) {
  return processor_.GetStringVariable(name, buffer, size);
}

hostapi::Status OlderInterface::SetNumericVariable(const char* name, double value) {
  return processor_.SetNumericVariable(name, value);
}

hostapi::Status OlderInterface::SetStringVariable(const char* name, const char* text) {
  return processor_.SetStringVariable(name, text);
}

hostapi::Status OlderInterface::ObjectOperation(hostapi::OBJ_BASECLASS* object, int code, std::intptr_t a,
                                                std::intptr_t b) {
  return processor_.ObjectOperation(object, code, a, b);
}

hostapi::Status OlderInterface::CreateValueObject(std::uint8_t typeId, int mode, const void* data,
                                                  hostapi::OBJ_BASECLASS** result) {
  return processor_.CreateValueObject(typeId, mode, data, result);
}

int OlderInterface::AssignVariableObject(const char* name, hostapi::OBJ_BASECLASS* object) {
  return processor_.AssignVariableObject(name, object);
}

}  // namespace host
