/*
 * Refuses text variables as holders of objects, and turns the status of setting a variable into a
 * command's outcome.
 */
#include "commands/object_variable.hpp"

#include "host/status.hpp"
#include "host/text_names.hpp"

namespace host::commands {

std::string CheckObjectVariable(std::string_view variable, std::string_view what) {
  if (IsTextName(variable)) {
    return "the text variable " + std::string(variable) + " cannot hold " + std::string(what);
  }
  return {};
}

HostOutcome StoreInVariable(CommandContext& context, std::string_view variable, ObjectRef object) {
  const hostapi::Status status = context.processor().SetObjectVariable(variable, std::move(object));
  if (status == hostapi::kOk) return HostOutcome::Ok();
  // May be null for a status without a text; the refusal then names just the variable.
  const char* text = HostStatusText(status);
  return HostOutcome::Refuse("cannot set " + std::string(variable) + (text ? std::string(": ") + text : ""));
}

}  // namespace host::commands
