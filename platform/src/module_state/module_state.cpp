#include "platform/module_state.hpp"

#include <map>

namespace {

// The process's own state and the current one are plain words, set before
// any constructor runs and never destroyed: switching costs a load and a
// store, and they stay valid through every module's static destructors.
constinit AFX_MODULE_STATE gAppState{nullptr, nullptr};
constinit AFX_MODULE_STATE* gCurrentState = &gAppState;

std::map<HINSTANCE, AFX_MODULE_STATE>& StatesByModule() {
  static auto* byModule = new std::map<HINSTANCE, AFX_MODULE_STATE>;  // outlives every module's static destructors
  return *byModule;
}

void MakeCurrent(AFX_MODULE_STATE* state) { gCurrentState = state != nullptr ? state : &gAppState; }

}  // namespace

extern "C" {

AFX_MODULE_STATE* AfxGetModuleState() { return gCurrentState; }

AFX_MODULE_STATE* AfxGetAppModuleState() { return &gAppState; }

AFX_MODULE_STATE* AfxModuleStateOf(HINSTANCE module) noexcept {
  // Every entry of a module asks for its state; only the first request
  // (made when the module is loaded) allocates. Should that fail, the
  // answer is null, which the switch treats as the process's own state.
  try {
    auto& by = StatesByModule();
    auto it = by.find(module);
    if (it == by.end()) it = by.emplace(module, AFX_MODULE_STATE{module, module}).first;
    return &it->second;
  } catch (...) {
    return nullptr;
  }
}

void AfxSetModuleState(AFX_MODULE_STATE* state) { MakeCurrent(state); }

HINSTANCE AfxGetInstanceHandle() { return gCurrentState->instance; }

HINSTANCE AfxGetResourceHandle() { return gCurrentState->resourceHandle; }

}  // extern "C"

namespace platform {

ScopedModuleState::ScopedModuleState(AFX_MODULE_STATE* state) : previous_(gCurrentState) { MakeCurrent(state); }

ScopedModuleState::~ScopedModuleState() { MakeCurrent(previous_); }

}  // namespace platform
