/*
 * Includes one list twice, first to declare each registration function and then to call it,
 * filling a table built on first use.
 */
#include "commands/command_table.hpp"

namespace host::commands {

#define HOST_CALLS(registration) void registration(HostCallTable& table);
#include "commands/command_table.inc"
#undef HOST_CALLS

const HostCallTable& HostCalls() {
  static const HostCallTable table = [] {
    HostCallTable t;
#define HOST_CALLS(registration) registration(t);
#include "commands/command_table.inc"
#undef HOST_CALLS
    return t;
  }();
  return table;
}

}  // namespace host::commands
