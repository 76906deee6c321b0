/*
 * Builds the table of host methods by expanding host_methods.inc once into declarations and once
 * into registration calls, and looks a method up by its name together with the type that owns it.
 */
#include <algorithm>

#include "host/names.hpp"
#include "macro/host_method.hpp"

namespace host::macro {

#define HOST_METHODS(registration) void registration(HostMethodTable& table);
#include "macro/host_methods.inc"
#undef HOST_METHODS

const HostMethod* HostMethodTable::Find(std::string_view name, std::uint8_t ownerType) const {
  const auto it = std::find_if(methods_.begin(), methods_.end(), [&](const HostMethod& m) {
    return m.ownerType == ownerType && SameName(m.name, name);
  });
  return it == methods_.end() ? nullptr : &*it;
}

// Ignores the owner type, so a name can be known here while Find returns null for a particular
// type.
bool HostMethodTable::Knows(std::string_view name) const {
  return std::any_of(methods_.begin(), methods_.end(), [&](const HostMethod& m) { return SameName(m.name, name); });
}

const HostMethodTable& HostMethods() {
  static const HostMethodTable table = [] {
    HostMethodTable t;
#define HOST_METHODS(registration) registration(t);
#include "macro/host_methods.inc"
#undef HOST_METHODS
    return t;
  }();
  return table;
}

}  // namespace host::macro
