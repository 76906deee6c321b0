// COPYOBJ dst, src: an independent copy of a spectrum or chromatogram, with
// copies of the objects attached to it (a plug-in's labels among them).
#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "commands/object_variable.hpp"
#include "host/objects.hpp"

namespace host::commands {
namespace {

HostOutcome CopyObj(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  const std::string_view variable = *TextOf(args[0]);
  if (auto refusal = CheckObjectVariable(variable, "a copy of an object"); !refusal.empty()) {
    return HostOutcome::Refuse(refusal);
  }
  ObjectRef copy;
  const hostapi::Status status = context.processor().CopyObject(args[1], &copy);
  if (status != hostapi::kOk) return HostOutcome::Failed(status);
  const hostapi::Status stored = context.processor().SetObjectVariable(variable, std::move(copy));
  if (stored != hostapi::kOk) return HostOutcome::Failed(stored);
  return HostOutcome::Ok();
}

}  // namespace

void RegisterCopyObj(HostCallTable& table) {
  table.AddCommand({"COPYOBJ",
                    {VariableParam("copy"), DataObjectParam("original")},
                    &CopyObj,
                    "copies a spectrum or chromatogram with its attached objects"});
}

}  // namespace host::commands
