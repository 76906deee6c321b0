#pragma once
// The command processor as a plug-in of the older interface revision sees
// it: that revision's table, each operation passed on to the host's
// processor. The pending-error count and the owner window the plug-in reads
// are this object's own fields (the processor reads the count from here
// while it serves the older revision).
#include "host/processor.hpp"
#include "hostapi/processor.hpp"

namespace host {

class OlderInterface final : public hostapi::older::CCommandProcessor {
 public:
  explicit OlderInterface(CommandProcessor& processor) : processor_(processor) {
    ownerWindow = processor.OwnerWindow();
  }

  hostapi::Status LookupTypeId(const char* name, std::uint8_t* typeId) override;
  hostapi::Status RegisterObjectType(const char* name, hostapi::OperatorEntry entry, hostapi::CCpClient* owner,
                                     std::uint8_t* typeId) override;
  hostapi::Status RegisterTypeMethod(const char* name, hostapi::MethodHandler handler, int count,
                                     const std::uint8_t* codes, hostapi::CCpClient* owner) override;
  hostapi::Status RegisterPackedCommand(const char* name, hostapi::CommandHandler handler, std::uint32_t signature,
                                        hostapi::CCpClient* owner) override;
  hostapi::Status RegisterArrayCommand(const char* name, hostapi::CommandHandler handler, int reserved, int count,
                                       const std::uint8_t* codes, const char* helpText,
                                       hostapi::CCpClient* owner) override;
  hostapi::Status GetNumericVariable(const char* name, double* value) override;
  hostapi::Status GetStringVariable(const char* name, char* buffer, int size) override;
  hostapi::Status SetNumericVariable(const char* name, double value) override;
  hostapi::Status SetStringVariable(const char* name, const char* text) override;
  hostapi::Status ObjectOperation(hostapi::OBJ_BASECLASS* object, int code, std::intptr_t a,
                                  std::intptr_t b) override;
  hostapi::Status CreateValueObject(std::uint8_t typeId, int mode, const void* data,
                                    hostapi::OBJ_BASECLASS** result) override;
  int AssignVariableObject(const char* name, hostapi::OBJ_BASECLASS* object) override;

 private:
  CommandProcessor& processor_;
};

}  // namespace host
