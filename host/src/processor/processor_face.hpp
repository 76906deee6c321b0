#pragma once
// The command processor as a plug-in of one interface revision sees it:
// that revision's table (`Table`), each operation passed on to the host's
// processor. The pending-error count and the owner window the plug-in reads
// are the face's own fields (the processor reads the count from the face of
// the revision it serves). The revisions' signature-array registrations
// differ, so each face adds its own.
#include "host/processor.hpp"
#include "hostapi/processor.hpp"

namespace host {

template <class Table>
class ProcessorFace : public Table {
 public:
  explicit ProcessorFace(CommandProcessor& processor) : processor_(processor) {
    this->ownerWindow = processor.OwnerWindow();
  }

  hostapi::Status SetNumericVariable(const char* name, double value) override {
    return processor_.SetNumericVariable(name, value);
  }
  hostapi::Status SetStringVariable(const char* name, const char* text) override {
    return processor_.SetStringVariable(name, text);
  }
  hostapi::Status RegisterObjectType(const char* name, hostapi::OperatorEntry entry, hostapi::CCpClient* owner,
                                     std::uint8_t* typeId) override {
    return processor_.RegisterObjectType(name, entry, owner, typeId);
  }
  hostapi::Status RegisterTypeMethod(const char* name, hostapi::MethodHandler handler, int count,
                                     const std::uint8_t* codes, hostapi::CCpClient* owner) override {
    return processor_.RegisterTypeMethod(name, handler, count, codes, owner);
  }
  hostapi::Status RegisterPackedCommand(const char* name, hostapi::CommandHandler handler, std::uint32_t signature,
                                        hostapi::CCpClient* owner) override {
    return processor_.RegisterPackedCommand(name, handler, signature, owner);
  }
  hostapi::Status GetNumericVariable(const char* name, double* value) override {
    return processor_.GetNumericVariable(name, value);
  }
  hostapi::Status GetStringVariable(const char* name, char* buffer, int size) override {
    return processor_.GetStringVariable(name, buffer, size);
  }
  hostapi::Status ObjectOperation(hostapi::OBJ_BASECLASS* object, int code, std::intptr_t a,
                                  std::intptr_t b) override {
    return processor_.ObjectOperation(object, code, a, b);
  }
  int AssignVariableObject(const char* name, hostapi::OBJ_BASECLASS* object) override {
    return processor_.AssignVariableObject(name, object);
  }
  hostapi::Status LookupTypeId(const char* name, std::uint8_t* typeId) override {
    return processor_.LookupTypeId(name, typeId);
  }
  hostapi::Status CreateValueObject(std::uint8_t typeId, int mode, const void* data,
                                    hostapi::OBJ_BASECLASS** result) override {
    return processor_.CreateValueObject(typeId, mode, data, result);
  }

 protected:
  ~ProcessorFace() = default;
  CommandProcessor& processor_;
};

// The current revision: the signature-array registration takes host strings.
class CurrentInterface final : public ProcessorFace<hostapi::current::CCommandProcessor> {
 public:
  using ProcessorFace::ProcessorFace;
  hostapi::Status RegisterArrayCommand(const hostapi::HostString& name, hostapi::CommandHandler handler, int reserved,
                                       int count, const std::uint8_t* codes, const hostapi::HostString& helpText,
                                       hostapi::CCpClient* owner) override {
    return processor_.RegisterArrayCommand(name, handler, reserved, count, codes, helpText, owner);
  }
};

// The older revision: the same operations at other places of the table; the
// signature-array registration takes plain text and no help text.
class OlderInterface final : public ProcessorFace<hostapi::older::CCommandProcessor> {
 public:
  using ProcessorFace::ProcessorFace;
  hostapi::Status RegisterArrayCommand(const char* name, hostapi::CommandHandler handler, int reserved, int count,
                                       const std::uint8_t* codes, const char* helpText,
                                       hostapi::CCpClient* owner) override;
};

}  // namespace host
