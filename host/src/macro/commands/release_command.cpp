// RELEASE var: forgets a variable, releasing the object it holds.
#include "host/objects.hpp"
#include "macro/host_command.hpp"

namespace host::macro {
namespace {

HostOutcome Release(HostCommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  const std::string_view variable = *TextOf(args[0]);
  if (!context.processor().EraseVariable(variable)) {
    return HostOutcome::Refuse("the variable " + std::string(variable) + " has no value");
  }
  return HostOutcome::Ok();
}

}  // namespace

void RegisterRelease(HostCommandTable& table) {
  table.Add({"RELEASE", {VariableParam("variable")}, &Release, "forgets a variable and releases its object"});
}

}  // namespace host::macro
