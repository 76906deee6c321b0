/*
 * Fills the optional state only when a switch is due; an empty one restores nothing.
 */
#include "server/entry_guard.hpp"

#include "server/messages.hpp"
#include "server/variant.hpp"

namespace quillet {

EntryGuard::EntryGuard(GuardScope scope) {
  if (!variant::kOlderHost || scope == GuardScope::EveryVariant) state_.emplace(AfxModuleStateOf(ModuleInstance()));
}

}  // namespace quillet
