/*
 * Expands its list of registrations twice, as declarations and then as calls in list order; later
 * callers share the one finished table.
 */
#include "commands/host_calls.hpp"

namespace host::commands {

#define HOST_CALLS(registration) void registration(HostCallTable& table);
#include "commands/host_calls.inc"
#undef HOST_CALLS

const HostCallTable& HostCalls() {
  static const HostCallTable table = [] {
    HostCallTable t;
#define HOST_CALLS(registration) registration(t);
#include "commands/host_calls.inc"
#undef HOST_CALLS
    return t;
  }();
  return table;
}

}  // namespace host::commands
