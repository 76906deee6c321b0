// RELEASE var: forgets a variable, releasing the object it holds.
#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "host/objects.hpp"

namespace host::commands {
namespace {

HostOutcome Release(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  // The argument is the variable's name, not the object it holds.
  const std::string_view variable = *TextOf(args[0]);
  // Tested before the erase, so a read-only variable keeps its value.
  if (context.processor().IsReadOnly(variable)) {
    return HostOutcome::Refuse("the variable " + std::string(variable) + " is read-only");
  }
  // A name with nothing to erase is refused, not silently accepted, so a mistyped name shows up.
  if (!context.processor().EraseVariable(variable)) {
    return HostOutcome::Refuse("the variable " + std::string(variable) + " has no value");
  }
  return HostOutcome::Ok();
}

}  // namespace

void RegisterRelease(HostCallTable& table) {
  table.AddCommand({"RELEASE", {VariableParam("variable")}, &Release, "forgets a variable and releases its object"});
}

}  // namespace host::commands
