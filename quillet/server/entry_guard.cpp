#include "server/entry_guard.hpp"

#include "server/messages.hpp"

namespace quillet {

EntryGuard::EntryGuard() : state_(AfxModuleStateOf(ModuleInstance())) {}

}  // namespace quillet
