/*
 * Expands host_commands.inc twice, first into declarations and then into calls that fill one
 * table, so a single line there both declares and registers a command.
 */
#include <algorithm>

#include "macro/host_command.hpp"
#include "host/names.hpp"

namespace host::macro {

#define HOST_COMMAND(registration) void registration(HostCommandTable& table);
#include "macro/host_commands.inc"
#undef HOST_COMMAND

const HostCommand* HostCommandTable::Find(std::string_view name) const {
  // Asked before every command a macro runs: compared in place, nothing made.
  const auto it = std::find_if(commands_.begin(), commands_.end(),
                               [&](const HostCommand& c) { return SameName(c.name, name); });
  return it == commands_.end() ? nullptr : &*it;
}

const HostCommandTable& HostCommands() {
  // Filled on the first call and const afterwards, so pointers that Find returns from it stay
  // valid.
  static const HostCommandTable table = [] {
    HostCommandTable t;
#define HOST_COMMAND(registration) registration(t);
#include "macro/host_commands.inc"
#undef HOST_COMMAND
    return t;
  }();
  return table;
}

}  // namespace host::macro
