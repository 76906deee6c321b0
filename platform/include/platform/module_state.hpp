#pragma once
// The module-state switch: which module's resources are current. Every entry
// of the plug-in makes its own state current for the length of the call and
// puts the caller's back on every way out; the guard below does both.
#include "hostapi/win_types.hpp"
#include "platform/export.hpp"

struct AFX_MODULE_STATE {
  HINSTANCE instance;      // the module whose resources are current
  HINSTANCE resourceHandle;
};

extern "C" {
// The state now current (the process's own when no module switched).
PLATFORM_API AFX_MODULE_STATE* AfxGetModuleState();
// The state of the process itself, the one current outside every module.
PLATFORM_API AFX_MODULE_STATE* AfxGetAppModuleState();
// The one state of `module`, made on first use; null only when that first
// use cannot allocate. Never throws.
PLATFORM_API AFX_MODULE_STATE* AfxModuleStateOf(HINSTANCE module) noexcept;
PLATFORM_API void AfxSetModuleState(AFX_MODULE_STATE* state);
PLATFORM_API HINSTANCE AfxGetInstanceHandle();
PLATFORM_API HINSTANCE AfxGetResourceHandle();
}

namespace platform {

// Makes `state` current while it lives and restores the state that was
// current before, whatever way the scope is left.
class PLATFORM_API ScopedModuleState {
 public:
  explicit ScopedModuleState(AFX_MODULE_STATE* state);
  ~ScopedModuleState();
  ScopedModuleState(const ScopedModuleState&) = delete;
  ScopedModuleState& operator=(const ScopedModuleState&) = delete;

 private:
  AFX_MODULE_STATE* previous_;
};

}  // namespace platform
