/*
 * Finds the load base of the module that holds an address and uses it as the handle, which, being
 * itself an address in the module, leads dladdr back to the file name.
 */
#include <dlfcn.h>

#include <string>

#include "platform/module.hpp"

namespace platform {

HINSTANCE ModuleHandleOf(const void* addressInModule) {
  Dl_info info{};
  if (addressInModule == nullptr || dladdr(addressInModule, &info) == 0) return nullptr;
  return static_cast<HINSTANCE>(info.dli_fbase);
}

std::string ModuleFileName(HINSTANCE module) {
  Dl_info info{};
  if (module == nullptr || dladdr(module, &info) == 0 || info.dli_fname == nullptr) return {};
  return info.dli_fname;
}

}  // namespace platform
