#pragma once
// The host's command processor. The virtual operations stand in the host's
// table order, which differs between the two revisions of the interface;
// both are declared here, each in its own namespace, so that one host can
// serve both plug-in builds (see hostapi/revision.hpp for which one the
// unqualified name denotes).
#include <cstdint>

#include "hostapi/client_processor.hpp"
#include "hostapi/objects.hpp"
#include "hostapi/operation_codes.hpp"
#include "hostapi/revision.hpp"
#include "hostapi/server.hpp"
#include "hostapi/signature.hpp"
#include "hostapi/status.hpp"
#include "hostapi/win_types.hpp"

namespace hostapi {

namespace current {

class CCommandProcessor {
 public:
  virtual Status SetNumericVariable(const char* name, double value) = 0;
  virtual Status SetStringVariable(const char* name, const char* text) = 0;
  virtual Status RegisterObjectType(const char* name, OperatorEntry entry, CCpClient* owner,
                                    std::uint8_t* typeId) = 0;
  virtual Status RegisterTypeMethod(const char* name, MethodHandler handler, int count, const std::uint8_t* codes,
                                    CCpClient* owner) = 0;
  virtual Status RegisterPackedCommand(const char* name, CommandHandler handler, std::uint32_t signature,
                                       CCpClient* owner) = 0;
  // `reserved` is 0 and `helpText` an empty string in this revision.
  virtual Status RegisterArrayCommand(const HostString& name, CommandHandler handler, int reserved, int count,
                                      const std::uint8_t* codes, const HostString& helpText, CCpClient* owner) = 0;
  virtual Status GetNumericVariable(const char* name, double* value) = 0;
  // Stores at most size - 1 bytes and a terminating zero.
  virtual Status GetStringVariable(const char* name, char* buffer, int size) = 0;
  virtual Status ObjectOperation(OBJ_BASECLASS* object, int code, std::intptr_t a, std::intptr_t b) = 0;
  // Not 0 when the variable now holds the object; 0 when it failed.
  virtual int AssignVariableObject(const char* name, OBJ_BASECLASS* object) = 0;
  virtual Status LookupTypeId(const char* name, std::uint8_t* typeId) = 0;
  // typeId 0 makes a number from the double at `data`; the ARRAY type id an
  // array from the ArrayValues at `data`.
  virtual Status CreateValueObject(std::uint8_t typeId, int mode, const void* data, OBJ_BASECLASS** result) = 0;

  // Failed calls not yet reported to the macro; a plug-in that tolerates a
  // failure withdraws it by lowering this (when above 0).
  std::uint16_t pendingErrorCount = 0;
  // The window that owns the plug-in's dialogs.
  HWND ownerWindow = nullptr;

 protected:
  ~CCommandProcessor() = default;
};

// Withdraws one tolerated failure from the pending-error count.
inline void WithdrawPendingError(CCommandProcessor* cp) {
  if (cp->pendingErrorCount > 0) --cp->pendingErrorCount;
}

}  // namespace current

namespace older {

// The older revision: the same operations at other places of the table; the
// signature-array registration takes its name as plain text and a null
// pointer where the current revision passes an empty help text.
class CCommandProcessor {
 public:
  virtual Status LookupTypeId(const char* name, std::uint8_t* typeId) = 0;
  virtual Status RegisterObjectType(const char* name, OperatorEntry entry, CCpClient* owner,
                                    std::uint8_t* typeId) = 0;
  virtual Status RegisterTypeMethod(const char* name, MethodHandler handler, int count, const std::uint8_t* codes,
                                    CCpClient* owner) = 0;
  virtual Status RegisterPackedCommand(const char* name, CommandHandler handler, std::uint32_t signature,
                                       CCpClient* owner) = 0;
  // `reserved` is 0 and `helpText` null in this revision.
  virtual Status RegisterArrayCommand(const char* name, CommandHandler handler, int reserved, int count,
                                      const std::uint8_t* codes, const char* helpText, CCpClient* owner) = 0;
  virtual Status GetNumericVariable(const char* name, double* value) = 0;
  virtual Status GetStringVariable(const char* name, char* buffer, int size) = 0;
  virtual Status SetNumericVariable(const char* name, double value) = 0;
  virtual Status SetStringVariable(const char* name, const char* text) = 0;
  virtual Status ObjectOperation(OBJ_BASECLASS* object, int code, std::intptr_t a, std::intptr_t b) = 0;
  virtual Status CreateValueObject(std::uint8_t typeId, int mode, const void* data, OBJ_BASECLASS** result) = 0;
  virtual int AssignVariableObject(const char* name, OBJ_BASECLASS* object) = 0;

  std::uint16_t pendingErrorCount = 0;
  HWND ownerWindow = nullptr;

 protected:
  ~CCommandProcessor() = default;
};

inline void WithdrawPendingError(CCommandProcessor* cp) {
  if (cp->pendingErrorCount > 0) --cp->pendingErrorCount;
}

}  // namespace older

using selected::WithdrawPendingError;

}  // namespace hostapi
