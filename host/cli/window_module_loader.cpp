/*
 * Holds the process's one window module and the handler for a closed display. The two may arrive
 * in either order: whichever comes second causes the handler to be given to the module.
 */
#include "window_module_loader.hpp"

#include "host/module_anchor.hpp"
#include "platform/module_opening.hpp"

namespace quillet_host {

namespace {

host::WindowModule* opened = nullptr;
host::WindowModule::DisplayClosedHandler closedHandler = nullptr;

host::WindowModule* Open(std::string* why) {
  // Never closed: the toolkit keeps what it made to the end of the process.
  host::WindowModule* module = platform::OpenModuleTable<host::WindowModule>(
      host::kWindowModuleFile, host::kWindowModuleEntry, host::HostModuleAnchor(), why);
  // Adds to the reason in place, so `why` must not be null here; WindowModule passes its own
  // string and accepts null from its callers.
  if (module == nullptr) *why = "the window module cannot be opened: " + *why;
  return module;
}

}  // namespace

host::WindowModule* WindowModule(std::string* why) {
  if (opened != nullptr) return opened;
  std::string reason;
  // A failure leaves `opened` null, so the next call tries again.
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
