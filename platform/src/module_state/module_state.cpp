#include "platform/module_state.hpp"

#include <map>

namespace {

struct States {
  AFX_MODULE_STATE app{nullptr, nullptr};
  AFX_MODULE_STATE* current = &app;
  std::map<HINSTANCE, AFX_MODULE_STATE> byModule;
};

States& states() {
  static States* s = new States;  // outlives every module's static destructors
  return *s;
}

}  // namespace

extern "C" {

AFX_MODULE_STATE* AfxGetModuleState() { return states().current; }

AFX_MODULE_STATE* AfxGetAppModuleState() { return &states().app; }

AFX_MODULE_STATE* AfxModuleStateOf(HINSTANCE module) noexcept {
  // Every entry of a module asks for its state; only the first request
  // (made when the module is loaded) allocates. Should that fail, the
  // answer is null, which the switch treats as the process's own state.
  try {
    auto& by = states().byModule;
    auto it = by.find(module);
    if (it == by.end()) it = by.emplace(module, AFX_MODULE_STATE{module, module}).first;
    return &it->second;
  } catch (...) {
    return nullptr;
  }
}

void AfxSetModuleState(AFX_MODULE_STATE* state) { states().current = state != nullptr ? state : &states().app; }

HINSTANCE AfxGetInstanceHandle() { return states().current->instance; }

HINSTANCE AfxGetResourceHandle() { return states().current->resourceHandle; }

}  // extern "C"

namespace platform {

ScopedModuleState::ScopedModuleState(AFX_MODULE_STATE* state) : previous_(AfxGetModuleState()) {
  AfxSetModuleState(state);
}

ScopedModuleState::~ScopedModuleState() { AfxSetModuleState(previous_); }

}  // namespace platform
