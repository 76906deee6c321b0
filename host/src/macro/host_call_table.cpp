/*
 * Looks names up by walking the lists in the order they were added, so the first of two equal
 * entries wins. The pointers returned lead into the table's vectors, and adding another entry may
 * invalidate them.
 */
#include <algorithm>

#include "host/names.hpp"
#include "macro/host_calls.hpp"

namespace host::macro {

const HostCommand* HostCallTable::FindCommand(std::string_view name) const {
  // Asked before every command a macro runs: compared in place, nothing made.
  const auto it =
      std::find_if(commands_.begin(), commands_.end(), [&](const HostCommand& c) { return SameName(c.name, name); });
  return it == commands_.end() ? nullptr : &*it;
}

// Types may share a method name; the owner type picks the entry.
const HostMethod* HostCallTable::FindMethod(std::string_view name, std::uint8_t ownerType) const {
  const auto it = std::find_if(methods_.begin(), methods_.end(),
                               [&](const HostMethod& m) { return m.ownerType == ownerType && SameName(m.name, name); });
  return it == methods_.end() ? nullptr : &*it;
}

bool HostCallTable::KnowsMethod(std::string_view name) const {
  return std::any_of(methods_.begin(), methods_.end(), [&](const HostMethod& m) { return SameName(m.name, name); });
}

}  // namespace host::macro
