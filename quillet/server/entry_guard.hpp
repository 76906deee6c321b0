#pragma once
// Every entry of the plug-in starts with `EntryGuard guard;`: it makes the
// plug-in's module state current and gives the caller's back on every way
// out. The older-host variant switches the state only in the entries that
// ask for it in every variant (`EntryGuard guard(kEveryVariant);`); its
// other entries run under the caller's state.
#include <optional>

#include "platform/module_state.hpp"

namespace quillet {

enum class GuardScope { CurrentHostOnly, EveryVariant };
inline constexpr GuardScope kEveryVariant = GuardScope::EveryVariant;

class EntryGuard {
 public:
  explicit EntryGuard(GuardScope scope = GuardScope::CurrentHostOnly);
  EntryGuard(const EntryGuard&) = delete;
  EntryGuard& operator=(const EntryGuard&) = delete;

 private:
  std::optional<platform::ScopedModuleState> state_;
};

}  // namespace quillet
