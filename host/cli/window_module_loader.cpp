#include "window_module_loader.hpp"

#include <dlfcn.h>

#include "plugin_location.hpp"

namespace quillet_host {

namespace {

host::WindowModule* opened = nullptr;
host::WindowModule::DisplayClosedHandler closedHandler = nullptr;

host::WindowModule* Open(std::string* why) {
  const auto path = FindLibraryBesideExecutable(host::kWindowModuleFile);
  if (!path) {
    *why = std::string(host::kWindowModuleFile) + " is not installed beside quillet-host";
    return nullptr;
  }
  // Never closed: the toolkit keeps what it made to the end of the process.
  void* library = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* error = dlerror();
    *why = "cannot open " + path->string() + ": " + (error != nullptr ? error : "unknown error");
    return nullptr;
  }
  using Entry = host::WindowModule* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(library, host::kWindowModuleEntry));
  host::WindowModule* module = entry != nullptr ? entry() : nullptr;
  if (module == nullptr) *why = path->string() + " is not the host's window module";
  return module;
}

}  // namespace

host::WindowModule* WindowModule(std::string* why) {
  if (opened != nullptr) return opened;
  std::string reason;
  opened = Open(&reason);
  if (opened == nullptr) {
    if (why != nullptr) *why = "no window front end: " + reason;
    return nullptr;
  }
  if (closedHandler != nullptr) opened->SetDisplayClosedHandler(closedHandler);
  return opened;
}

void OnDisplayClosed(host::WindowModule::DisplayClosedHandler handler) {
  closedHandler = handler;
  if (opened != nullptr) opened->SetDisplayClosedHandler(handler);
}

}  // namespace quillet_host
