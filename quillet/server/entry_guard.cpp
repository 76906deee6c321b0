/*
 * Holds the switched state in an optional, so a guard that skips the switch restores nothing.
 */
#include "server/entry_guard.hpp"

#include "server/application.hpp"
#include "server/variant.hpp"

namespace quillet {

EntryGuard::EntryGuard(GuardScope scope) {
  if (variant::Policy::kEveryEntrySwitchesModuleState || scope == GuardScope::EveryVariant) {
    state_.emplace(ModuleState());
  }
}

}  // namespace quillet
