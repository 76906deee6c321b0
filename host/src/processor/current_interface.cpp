#include "processor/current_interface.hpp"

namespace host {

hostapi::Status CurrentInterface::SetNumericVariable(const char* name, double value) {
  return processor_.SetNumericVariable(name, value);
}

hostapi::Status CurrentInterface::SetStringVariable(const char* name, const char* text) {
  return processor_.SetStringVariable(name, text);
}

hostapi::Status CurrentInterface::RegisterObjectType(const char* name, hostapi::OperatorEntry entry,
                                                     hostapi::CCpClient* owner, std::uint8_t* typeId) {
  return processor_.RegisterObjectType(name, entry, owner, typeId);
}

hostapi::Status CurrentInterface::RegisterTypeMethod(const char* name, hostapi::MethodHandler handler, int count,
                                                     const std::uint8_t* codes, hostapi::CCpClient* owner) {
  return processor_.RegisterTypeMethod(name, handler, count, codes, owner);
}

hostapi::Status CurrentInterface::RegisterPackedCommand(const char* name, hostapi::CommandHandler handler,
                                                        std::uint32_t signature, hostapi::CCpClient* owner) {
  return processor_.RegisterPackedCommand(name, handler, signature, owner);
}

hostapi::Status CurrentInterface::RegisterArrayCommand(const hostapi::HostString& name,
                                                       hostapi::CommandHandler handler, int reserved, int count,
                                                       const std::uint8_t* codes, const hostapi::HostString& helpText,
                                                       hostapi::CCpClient* owner) {
  return processor_.RegisterArrayCommand(name, handler, reserved, count, codes, helpText, owner);
}

hostapi::Status CurrentInterface::GetNumericVariable(const char* name, double* value) {
  return processor_.GetNumericVariable(name, value);
}

hostapi::Status CurrentInterface::GetStringVariable(const char* name, char* buffer, int size) {
  return processor_.GetStringVariable(name, buffer, size);
}

hostapi::Status CurrentInterface::ObjectOperation(hostapi::OBJ_BASECLASS* object, int code, std::intptr_t a,
                                                  std::intptr_t b) {
  return processor_.ObjectOperation(object, code, a, b);
}

int CurrentInterface::AssignVariableObject(const char* name, hostapi::OBJ_BASECLASS* object) {
  return processor_.AssignVariableObject(name, object);
}

hostapi::Status CurrentInterface::LookupTypeId(const char* name, std::uint8_t* typeId) {
  return processor_.LookupTypeId(name, typeId);
}

hostapi::Status CurrentInterface::CreateValueObject(std::uint8_t typeId, int mode, const void* data,
                                                    hostapi::OBJ_BASECLASS** result) {
  return processor_.CreateValueObject(typeId, mode, data, result);
}

}  // namespace host
