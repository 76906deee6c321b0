#pragma once
// Every entry of the plug-in starts with `EntryGuard guard;`: it makes the
// plug-in's module state current and gives the caller's back on every way out.
#include "platform/module_state.hpp"

namespace quillet {

class EntryGuard {
 public:
  EntryGuard();
  EntryGuard(const EntryGuard&) = delete;
  EntryGuard& operator=(const EntryGuard&) = delete;

 private:
  platform::ScopedModuleState state_;
};

}  // namespace quillet
